#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

/*  Preloaded (LD_PRELOAD) into a test process whose account the test decides: the account is the
    one whose home folder LARKSPUR_TEST_ACCOUNT_HOME names, read at each look-up, and where that is
    unset the process has no account. JUCE and the preferences folder look the account up by
    getpwuid alone; the machine's own account, and the files in its home folder, never answer.
*/
extern "C" passwd* getpwuid (uid_t uid)
{
    const auto* home = std::getenv ("LARKSPUR_TEST_ACCOUNT_HOME");

    if (home == nullptr)
        return nullptr;

    static char name[] = "larkspur", password[] = "x", gecos[] = "", shell[] = "/bin/sh";
    static passwd account;
    account = { name, password, uid, getgid(), gecos, const_cast<char*> (home), shell };
    return &account;
}
