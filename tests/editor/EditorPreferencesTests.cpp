#include "tests/support/CatalogueIds.h"
#include "tests/support/editor/EditorFixture.h"
#include "tests/support/files/StoredUiState.h"
#include "tests/support/files/SymbolicLink.h"
#include "tests/support/files/WatchedFifo.h"

#include "catalogue/ModelChoice.h"
#include "editor/preferences/RegularFile.h"
#include "editor/preferences/UiStateFile.h"
#include "notice/NoticeSettings.h"

namespace
{
int destinationIndexNamed (const char* utf8Name)
{
    for (int index = 1; index <= destinationModelCount; ++index)
        if (juce::String::fromUTF8 (destinationDisplayName (index)) == juce::String::fromUTF8 (utf8Name))
            return index;

    return -1;
}

const int sony = destinationIndexNamed ("Sony MDR-7506");
const int rode = destinationIndexNamed ("R\303\230DE NTH-100");

/** The editor with the preferences file: a file written before it opens, and what its
    operations leave in the file. */
class EditorPreferences : public EditorFixture
{
protected:
    /** Leaves the bytes as the user's file and opens a new editor on it. */
    void reopenWith (const juce::MemoryBlock& fileBytes)
    {
        uiStateFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (uiStateFile().replaceWithData (fileBytes.getData(), fileBytes.getSize()));
        reopenEditor();
    }

    /** The text in UTF-8, as a text editor saves it. */
    void reopenWith (const juce::String& fileText) { reopenWith (juce::MemoryBlock (fileText.toRawUTF8(), fileText.getNumBytesAsUTF8())); }

    /** A stored state whose last notice check was just made, so that no check is due. */
    static UiState storedState()
    {
        UiState state;
        state.noticeLastCheckMs = juce::Time::currentTimeMillis();
        return state;
    }

    void reopenWith (const UiState& state) { reopenWith (uiStateToText (state)); }

    UiState preferences() const { return Access::preferences (*editor); }
    QuickReferenceSlots slots() const { return preferences().quickReferenceTargetIds; }

    /** Whether the file holds exactly the editor's preferences, as a save writes them. */
    ::testing::AssertionResult fileHoldsTheMembers() const
    {
        if (! uiStateFile().existsAsFile())
            return ::testing::AssertionFailure() << "no file";

        const auto expected = uiStateToText (preferences());
        const auto actual = uiStateFile().loadFileAsString();

        if (actual != expected)
            return ::testing::AssertionFailure() << actual << "\ninstead of\n"
                                                 << expected;

        return ::testing::AssertionSuccess();
    }

    /** Removes the file, if any, so that a test can tell whether an operation wrote one. */
    static void forgetTheFile() { ASSERT_TRUE (uiStateFile().deleteFile()); }

    std::vector<int> stripModelIndices()
    {
        std::vector<int> indices;

        for (const auto& item : Access::recentModelsStrip (*editor).getItems())
            indices.push_back (item.modelIndex);

        return indices;
    }

    void expectSlot (int slot, const juce::String& text, const juce::String& tooltip, bool enabled, bool clearShown)
    {
        auto& button = Access::quickReferenceButton (*editor, slot);
        EXPECT_EQ (button.getButtonText(), text) << "slot " << slot;
        EXPECT_EQ (button.getTooltip(), tooltip) << "slot " << slot;
        EXPECT_EQ (button.isEnabled(), enabled) << "slot " << slot;
        EXPECT_EQ (Access::clearSlotButton (*editor, slot).isVisible(), clearShown) << "slot " << slot;
    }
};
} // namespace

TEST (EditorPreferenceCatalogue, TheNamedModelsExist)
{
    ASSERT_GT (sony, 0);
    ASSERT_GT (rode, 0);
}

TEST_F (EditorPreferences, LoadsTheFileIntoTheMembersBeforeTheSlotsAreLabelled)
{
    auto stored = storedState();
    stored.recentSourceIds = { sourceId (3), "unknown-source", sourceId (0) };
    stored.recentTargetIds = { targetId (10) };
    stored.quickReferenceTargetIds = { targetId (sony), "", "gone-model", "", targetId (sony) };
    stored.noticeEnabled = false;
    stored.noticeLine1 = "Line one";
    stored.noticeLine2 = "Line two";
    stored.noticeUrl = juce::String (makerSitePrefix) + "news/";
    stored.noticeRefreshHours = 6;

    reopenWith (stored);

    EXPECT_EQ (uiStateToText (preferences()), uiStateToText (stored));
    expectSlot (0, "1  MDR-7506", "Sony MDR-7506", true, true);
    expectSlot (1, "2  + ADD TARGET", "Assign target slot 2", true, false);
    expectSlot (2, "3  UNAVAILABLE", "Stored target is unavailable", false, true);
    expectSlot (4, "5  MDR-7506", "Sony MDR-7506", true, true);
}

TEST_F (EditorPreferences, AnUnreadableFileLoadsNothingAndIsKeptAsideAtTheNextSave)
{
    const juce::String broken = "{\"recentSource\": [\"hd-600\", ";
    reopenWith (broken);

    // Nothing is loaded, and an editor that is not on screen makes no notice check.
    EXPECT_EQ (uiStateToText (preferences()), uiStateToText (UiState()));

    Access::clearQuickReference (*editor, 0);

    EXPECT_TRUE (fileHoldsTheMembers());
    EXPECT_EQ (uiStateFile().getSiblingFile ("ui-state.unreadable.json").loadFileAsString(), broken);
}

TEST_F (EditorPreferences, AFifoInTheFilesPlaceNeitherHoldsTheEditorUpNorIsReplaced)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "Windows has no FIFOs in its folders";
#else
    ASSERT_TRUE (uiStateFile().deleteFile());
    const WatchedFifo fifo (uiStateFile());
    ASSERT_TRUE (fifo.wasMade());

    reopenEditor();

    // Nothing is loaded, and an editor that is not on screen makes no notice check.
    EXPECT_EQ (uiStateToText (preferences()), uiStateToText (UiState()));

    // A change is kept in the editor, and the FIFO is neither written to nor replaced.
    Access::assignQuickReference (*editor, 0, sony);
    EXPECT_EQ (slots(), (QuickReferenceSlots { targetId (sony), "", "", "", "" }));

    EXPECT_FALSE (fifo.wasOpenedToRead()) << "the editor waited for a writer";
    EXPECT_TRUE (fifo.isInPlace());
    EXPECT_EQ (uiStateFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
#endif
}

namespace
{
int filesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
}
} // namespace

// People keep their dotfiles in one folder and link them where programs look. The link stays, and
// the file it leads to, in its own folder, holds every change; one that does not exist yet is made
// there.
TEST_F (EditorPreferences, ALinkedFileStaysALinkAndTheFileItLeadsToHoldsTheChange)
{
    const auto link = uiStateFile();
    const auto dotfiles = applicationData.getFolder().getChildFile ("dotfiles");
    ASSERT_TRUE (dotfiles.getChildFile ("linked").createDirectory());
    ASSERT_TRUE (link.getParentDirectory().createDirectory());

    auto stored = storedState();
    stored.quickReferenceTargetIds = { "", targetId (rode), "", "", "" };

    struct Case
    {
        const char* label;
        juce::String linkTarget;
        juce::File file;
        bool fileExists;
    };

    const Case cases[] {
        { "a link to a file in another folder", dotfiles.getChildFile ("larkspur.json").getFullPathName(), dotfiles.getChildFile ("larkspur.json"), true },
        { "a link relative to its folder", "../../dotfiles/larkspur.json", dotfiles.getChildFile ("larkspur.json"), true },
        { "a link to a link", dotfiles.getChildFile ("second-link.json").getFullPathName(), dotfiles.getChildFile ("linked/larkspur.json"), true },
        { "a link whose file is missing", dotfiles.getChildFile ("new.json").getFullPathName(), dotfiles.getChildFile ("new.json"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ASSERT_TRUE (link.deleteFile());
        c.file.deleteFile();

        if (c.fileExists)
            ASSERT_TRUE (c.file.replaceWithText (uiStateToText (stored)));

        if (! makeSymbolicLinkOrSkip (link, c.linkTarget))
            return;

        dotfiles.getChildFile ("second-link.json").deleteFile();
        ASSERT_TRUE (makeSymbolicLink (dotfiles.getChildFile ("second-link.json"), "linked/larkspur.json"));

        const auto filesBeside = filesIn (c.file.getParentDirectory());
        reopenEditor();
        EXPECT_EQ (slots(), c.fileExists ? stored.quickReferenceTargetIds : QuickReferenceSlots {});

        Access::assignQuickReference (*editor, 0, sony);

        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (c.file.loadFileAsString(), uiStateToText (preferences()));
        EXPECT_EQ (filesIn (link.getParentDirectory()), 1) << "nothing is left beside the link";
        EXPECT_EQ (filesIn (c.file.getParentDirectory()), filesBeside + (c.fileExists ? 0 : 1)) << "nothing is left beside the file";

        const auto written = preferences();
        reopenEditor();
        EXPECT_EQ (uiStateToText (preferences()), uiStateToText (written)) << "the next editor reads through the link";
    }
}

// A dotfile manager links the plug-in's folder to one of its own, and the file in it to one that it
// shares: "Larkspur" leads to dotfiles/larkspur, whose "ui-state.json" leads to
// "../shared/ui-state.json". The system counts that ".." from the folder where the link really sits,
// and so does the write: nothing is made where the link's text leads from the linked folder's name.
TEST_F (EditorPreferences, ALinkInALinkedFolderLeadsFromWhereItReallySits)
{
    const auto quenmoor = uiStateFile().getParentDirectory().getParentDirectory();
    const auto dotfiles = applicationData.getFolder().getChildFile ("dotfiles");
    const auto shared = dotfiles.getChildFile ("shared").getChildFile ("ui-state.json");
    const auto byTheLinksName = quenmoor.getChildFile ("shared").getChildFile ("ui-state.json");
    ASSERT_TRUE (quenmoor.createDirectory());
    ASSERT_TRUE (dotfiles.getChildFile ("larkspur").createDirectory());
    ASSERT_TRUE (shared.getParentDirectory().createDirectory());

    auto stored = storedState();
    stored.quickReferenceTargetIds = { "", targetId (rode), "", "", "" };
    ASSERT_TRUE (shared.replaceWithText (uiStateToText (stored)));

    if (! makeSymbolicLinkOrSkip (quenmoor.getChildFile ("Larkspur"), "../dotfiles/larkspur"))
        return;

    ASSERT_TRUE (makeSymbolicLink (dotfiles.getChildFile ("larkspur").getChildFile ("ui-state.json"), "../shared/ui-state.json"));

    for (const auto slot : { 0, 2 })
    {
        // The second time, the folder by the link's name exists, where a write could make a file.
        const auto folderByNameExists = slot > 0;
        SCOPED_TRACE (folderByNameExists ? "a folder stands where the link's text leads by name" : "nothing stands there");

        if (folderByNameExists)
            ASSERT_TRUE (byTheLinksName.getParentDirectory().createDirectory());

        reopenEditor();
        EXPECT_EQ (slots(), stored.quickReferenceTargetIds) << "the editor reads the shared file";

        Access::assignQuickReference (*editor, slot, sony);

        EXPECT_EQ (shared.loadFileAsString(), uiStateToText (preferences())) << "the change reaches the shared file";
        EXPECT_TRUE (uiStateFile().isSymbolicLink());
        EXPECT_FALSE (byTheLinksName.exists());
        EXPECT_EQ (byTheLinksName.getParentDirectory().exists(), folderByNameExists);
        EXPECT_EQ (filesIn (shared.getParentDirectory()), 1) << "nothing is left beside the file";
        stored = preferences();
    }
}

// "Larkspur" leads to the absolute <dotfiles>/d/../real, and d to a/b/c. The system takes that ".."
// from a/b/c, to a/b/real; by the text alone it would be <dotfiles>/real, where a write would make a
// folder and a file that no read ever reaches.
TEST_F (EditorPreferences, AnAbsoluteLinkTakesItsDotDotFromTheFolderThatALinkReached)
{
    const auto quenmoor = uiStateFile().getParentDirectory().getParentDirectory();
    const auto dotfiles = applicationData.getFolder().getChildFile ("dotfiles");
    const auto separator = juce::File::getSeparatorString();
    ASSERT_TRUE (quenmoor.createDirectory());
    ASSERT_TRUE (dotfiles.getChildFile ("a/b/c").createDirectory());

    if (! makeSymbolicLinkOrSkip (dotfiles.getChildFile ("d"), "a/b/c"))
        return;

    ASSERT_TRUE (makeSymbolicLink (quenmoor.getChildFile ("Larkspur"), dotfiles.getFullPathName() + separator + "d" + separator + ".." + separator + "real"));

    reopenEditor();
    Access::assignQuickReference (*editor, 1, sony);

    EXPECT_EQ (dotfiles.getChildFile ("a/b/real/ui-state.json").loadFileAsString(), uiStateToText (preferences()));
    EXPECT_FALSE (dotfiles.getChildFile ("real").exists());

    const auto written = preferences();
    reopenEditor();
    EXPECT_EQ (uiStateToText (preferences()), uiStateToText (written)) << "the next editor reads what was written";
}

// A loop of links leads to no file: nothing is written, the links stay, and the editor works on with
// the change.
TEST_F (EditorPreferences, ALoopOfLinksIsLeftAsItIs)
{
    const auto link = uiStateFile();
    const auto other = link.getSiblingFile ("other.json");
    ASSERT_TRUE (link.getParentDirectory().createDirectory());

    if (! makeSymbolicLinkOrSkip (link, "other.json"))
        return;

    ASSERT_TRUE (makeSymbolicLink (other, "ui-state.json"));
    reopenEditor();
    Access::assignQuickReference (*editor, 0, sony);

    EXPECT_EQ (slots(), (QuickReferenceSlots { targetId (sony), "", "", "", "" }));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (other.isSymbolicLink());
    EXPECT_EQ (filesIn (link.getParentDirectory()), 2);
}

// A user who makes the file read-only freezes their slots: nothing is written over it, nor is it
// set aside, and the editor works on with what it read. Run as root without its permission
// override too (tests/CMakeLists.txt), so that root is not exempt.
TEST_F (EditorPreferences, AReadOnlyFileIsNeverReplaced)
{
    auto stored = storedState();
    stored.quickReferenceTargetIds = { "", "", targetId (rode), "", "" };

    const auto file = uiStateFile();
    const auto unreadable = juce::String ("{\"quickReferenceTargetIdsV1\": [");

    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    for (const auto& text : { uiStateToText (stored), unreadable })
    {
        SCOPED_TRACE (text);
        file.setReadOnly (false);
        ASSERT_TRUE (file.replaceWithText (text));
        ASSERT_TRUE (file.setReadOnly (true));
        ASSERT_TRUE (isReadOnly (file));
        const auto before = bytesOf (file);
        reopenEditor();

        Access::assignQuickReference (*editor, 0, sony);
        Access::rememberRecentModel (*editor, pickingMyHeadphones, 3);

        EXPECT_EQ (slots()[0], targetId (sony)) << "the editor works on";
        EXPECT_EQ (preferences().recentSourceIds, juce::StringArray (sourceId (3)));
        EXPECT_EQ (bytesOf (file), before);
        EXPECT_TRUE (isReadOnly (file));
        EXPECT_EQ (filesIn (file.getParentDirectory()), 1) << "nothing is set aside or left beside it";
    }

    // Windows deletes no read-only file, not even the test's own folder.
    ASSERT_TRUE (file.setReadOnly (false));
}

// A key that repeats makes JUCE's parser keep only the last value: the file is set aside whole,
// like any other that cannot be read, so the slots it held are not lost.
TEST_F (EditorPreferences, AFileWhoseKeysRepeatIsSetAsideWithItsSlots)
{
    auto stored = storedState();
    stored.quickReferenceTargetIds = { targetId (sony), "", "", "", "" };
    const auto text = uiStateToText (stored).dropLastCharacters (1) + ", \"quickReferenceTargetIdsV1\": null}";

    reopenWith (text);
    EXPECT_EQ (slots(), QuickReferenceSlots {});

    Access::assignQuickReference (*editor, 1, rode);

    EXPECT_EQ (uiStateFile().getSiblingFile ("ui-state.unreadable.json").loadFileAsString(), text);
    EXPECT_TRUE (fileHoldsTheMembers());
}

// An empty key is valid JSON that JUCE's parser cannot name: the member is passed over, the rest
// is read, and nothing is set aside.
TEST_F (EditorPreferences, AnEmptyKeyIsPassedOverAndTheSlotsKept)
{
    auto stored = storedState();
    stored.quickReferenceTargetIds = { targetId (sony), "", "", targetId (rode), "" };
    reopenWith ("{\"\": 1, " + uiStateToText (stored).substring (1));

    EXPECT_EQ (slots(), stored.quickReferenceTargetIds);

    Access::assignQuickReference (*editor, 1, rode);

    EXPECT_EQ (slots(), (QuickReferenceSlots { targetId (sony), targetId (rode), "", "", "" }));
    EXPECT_TRUE (fileHoldsTheMembers());
    EXPECT_FALSE (uiStateFile().getSiblingFile ("ui-state.unreadable.json").exists());
}

TEST_F (EditorPreferences, TheFileWrittenAfterALongNoticeLineIsReadByTheNextEditor)
{
    auto stored = storedState();
    stored.recentSourceIds = { sourceId (3) };
    stored.quickReferenceTargetIds = { targetId (sony), "", "", "", targetId (rode) };
    stored.noticeLine1 = "LONG";

    // 15,000 letters: 30 KB as a text editor saves them in UTF-8, 90 KB written as escapes.
    const auto letter = juce::String::fromUTF8 ("\xc3\xa9");
    const auto text = uiStateToText (stored).replace ("\"LONG\"", "\"" + juce::String::repeatedString (letter, 15000) + "\"");
    ASSERT_GT (text.getNumBytesAsUTF8(), 30000u);

    reopenWith (text);

    EXPECT_EQ (slots(), stored.quickReferenceTargetIds);
    EXPECT_EQ (preferences().noticeLine1, juce::String::repeatedString (letter, maximumNoticeLineLength));

    // The next change writes the file anew.
    Access::rememberRecentModel (*editor, pickingMyHeadphones, 3);
    EXPECT_TRUE (fileHoldsTheMembers());
    EXPECT_LE (uiStateFile().getSize(), maximumUiStateFileSize);

    const auto written = preferences();
    reopenEditor();

    EXPECT_EQ (uiStateToText (preferences()), uiStateToText (written));
    EXPECT_FALSE (uiStateFile().getSiblingFile ("ui-state.unreadable.json").exists());
}

TEST_F (EditorPreferences, OneNumberOutOfRangeOrAUtf16FileKeepsTheUsersSlots)
{
    auto stored = storedState();
    stored.recentSourceIds = { sourceId (3) };
    stored.quickReferenceTargetIds = { "", targetId (rode), "", targetId (sony), "" };
    stored.noticeLine1 = "LINE";
    stored.noticeRefreshHours = 6;

    // The line as a text editor writes it, not escaped.
    const auto line = juce::String::fromUTF8 ("Neu \xe2\x80\x94 R\303\230DE");
    const auto text = uiStateToText (stored).replace ("\"LINE\"", "\"" + line + "\"");
    const auto hours = juce::String ("\"noticeRefreshHours\": 6");
    const auto utf8 = [] (const juce::String& t)
    { return juce::MemoryBlock (t.toRawUTF8(), t.getNumBytesAsUTF8()); };

    // The form Windows' Notepad saves as "Unicode": little-endian, after its byte-order mark.
    juce::MemoryOutputStream utf16;
    utf16.writeText (text, true, true, nullptr);

    const std::pair<const char*, juce::MemoryBlock> files[] {
        { "an integer beyond 64 bits", utf8 (text.replace (hours, "\"noticeRefreshHours\": 123456789012345678901234567890")) },
        { "the lowest 64-bit integer", utf8 (text.replace (hours, "\"noticeRefreshHours\": -9223372036854775808")) },
        { "an exponent of four digits", utf8 (text.replace (hours, "\"noticeRefreshHours\": 6e-1000")) },
        { "UTF-16 with its byte-order mark", utf16.getMemoryBlock() },
    };

    for (const auto& [what, bytes] : files)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (uiStateFile().deleteFile());
        reopenWith (bytes);

        EXPECT_EQ (slots(), stored.quickReferenceTargetIds);
        EXPECT_EQ (preferences().recentSourceIds, stored.recentSourceIds);
        EXPECT_EQ (preferences().noticeLine1, line);

        Access::rememberRecentModel (*editor, pickingMyHeadphones, 3);
        EXPECT_TRUE (fileHoldsTheMembers());
        EXPECT_FALSE (uiStateFile().getSiblingFile ("ui-state.unreadable.json").exists());
    }
}

TEST_F (EditorPreferences, SlotsShowWhatTheirIdsName)
{
    auto stored = storedState();
    stored.quickReferenceTargetIds = { "", targetId (sony), targetId (rode), "no-such-model", targetId (sony).toUpperCase() };
    reopenWith (stored);

    // Brand cut by characters: "RØDE" is four characters but five UTF-8 bytes.
    expectSlot (0, "1  + ADD TARGET", "Assign target slot 1", true, false);
    expectSlot (1, "2  MDR-7506", "Sony MDR-7506", true, true);
    expectSlot (2, "3  NTH-100", juce::String::fromUTF8 ("R\303\230DE NTH-100"), true, true);
    expectSlot (3, "4  UNAVAILABLE", "Stored target is unavailable", false, true);
    expectSlot (4, "5  UNAVAILABLE", "Stored target is unavailable", false, true);

    for (int outside : { 0, -1, destinationModelCount + 1 })
        EXPECT_EQ (Access::getShortTargetName (*editor, outside), "UNAVAILABLE") << outside;
}

TEST_F (EditorPreferences, ModelIdsAndIndicesMapBothWays)
{
    auto& e = *editor;

    for (int index = 0; index < sourceModelCount; ++index)
        ASSERT_EQ (Access::findModelIndex (e, pickingMyHeadphones, Access::getModelId (e, pickingMyHeadphones, index)), index);

    for (int index = 1; index <= destinationModelCount; ++index)
        ASSERT_EQ (Access::findModelIndex (e, pickingTarget, Access::getModelId (e, pickingTarget, index)), index);

    const std::pair<PickerMode, int> noModel[] { { pickingTarget, 0 }, { pickingTarget, destinationModelCount + 1 }, { pickingMyHeadphones, -1 }, { pickingMyHeadphones, sourceModelCount }, { pickerClosed, 1 }, { (PickerMode) 3, 1 } };

    for (auto [kind, index] : noModel)
        EXPECT_EQ (Access::getModelId (e, kind, index), juce::String()) << kind << ", " << index;

    const std::pair<PickerMode, juce::String> noIndex[] { { pickingTarget, "" },
                                                          { pickingTarget, "FLAT" },
                                                          { pickingTarget, targetId (sony).toUpperCase() },
                                                          { pickingTarget, targetId (sony) + " " },
                                                          { pickerClosed, targetId (sony) },
                                                          { pickingMyHeadphones, "unknown-source" } };

    for (const auto& [kind, id] : noIndex)
        EXPECT_EQ (Access::findModelIndex (e, kind, id), -1) << kind << ", " << id;
}

TEST_F (EditorPreferences, AssigningPutsAnIdInOneSlotAndRewritesTheFile)
{
    auto& e = *editor;

    Access::assignQuickReference (e, 0, sony);
    EXPECT_EQ (slots(), (QuickReferenceSlots { targetId (sony), "", "", "", "" }));
    EXPECT_TRUE (fileHoldsTheMembers());

    forgetTheFile();
    Access::assignQuickReference (e, 3, sony);

    EXPECT_EQ (slots(), (QuickReferenceSlots { "", "", "", targetId (sony), "" }));
    expectSlot (0, "1  + ADD TARGET", "Assign target slot 1", true, false);
    expectSlot (3, "4  MDR-7506", "Sony MDR-7506", true, true);
    EXPECT_TRUE (fileHoldsTheMembers());
    const auto text = uiStateFile().loadFileAsString();
    EXPECT_GE (text.indexOf (targetId (sony)), 0);
    EXPECT_EQ (text.indexOf (targetId (sony)), text.lastIndexOf (targetId (sony))) << "the id stands in the file once";

    // The same target loaded into two slots: a third assignment empties both.
    auto stored = storedState();
    stored.quickReferenceTargetIds = { targetId (rode), "", targetId (rode), "", "" };
    reopenWith (stored);
    Access::assignQuickReference (*editor, 4, rode);
    EXPECT_EQ (slots(), (QuickReferenceSlots { "", "", "", "", targetId (rode) }));
}

TEST_F (EditorPreferences, AssigningOutsideTheSlotsOrTheModelsChangesNothing)
{
    Access::assignQuickReference (*editor, 1, sony);
    forgetTheFile();

    const std::pair<int, int> ignored[] { { 0, 0 }, { 0, -1 }, { 0, destinationModelCount + 1 }, { 5, sony }, { -1, sony } };

    for (auto [slot, destinationIndex] : ignored)
    {
        Access::assignQuickReference (*editor, slot, destinationIndex);
        EXPECT_EQ (slots(), (QuickReferenceSlots { "", targetId (sony), "", "", "" })) << slot << ", " << destinationIndex;
        EXPECT_FALSE (uiStateFile().exists()) << slot << ", " << destinationIndex;
    }
}

TEST_F (EditorPreferences, ClearingEmptiesTheSlotRewritesTheFileAndLeavesTheSound)
{
    auto& e = *editor;
    Access::assignQuickReference (e, 1, sony);
    Access::activateQuickReference (e, 1);
    forgetTheFile();

    Access::clearQuickReference (e, 1);

    EXPECT_EQ (slots(), QuickReferenceSlots {});
    expectSlot (1, "2  + ADD TARGET", "Assign target slot 2", true, false);
    EXPECT_TRUE (fileHoldsTheMembers());
    EXPECT_EQ (processor.getDestinationIndex(), sony);
    EXPECT_TRUE (processor.getListenToDestination());

    forgetTheFile();
    Access::clearQuickReference (e, 1);
    EXPECT_TRUE (fileHoldsTheMembers()) << "an empty slot cleared again";

    forgetTheFile();

    for (int outside : { -1, 5 })
        Access::clearQuickReference (e, outside);

    EXPECT_FALSE (uiStateFile().exists());
}

TEST_F (EditorPreferences, ListeningButtonsDriveTheProcessorAndOnlySlotsAreRecorded)
{
    auto stored = storedState();
    stored.quickReferenceTargetIds = { "", "", targetId (sony), "gone-model", "" };
    reopenWith (stored);

    auto& e = *editor;
    auto click = [&e] (const char* name)
    { dynamic_cast<juce::Button&> (Access::child (e, name)).onClick(); };
    processor.setDestinationIndex (rode);
    forgetTheFile();

    click ("quickReferenceButton3");
    EXPECT_EQ (processor.getDestinationIndex(), sony);
    EXPECT_TRUE (processor.getListenToDestination());
    EXPECT_EQ (preferences().recentTargetIds, juce::StringArray (targetId (sony)));
    EXPECT_TRUE (fileHoldsTheMembers());

    // The target heard already: nothing changes but the file, written again.
    forgetTheFile();
    click ("quickReferenceButton3");
    EXPECT_EQ (preferences().recentTargetIds, juce::StringArray (targetId (sony)));
    EXPECT_TRUE (fileHoldsTheMembers());

    forgetTheFile();
    click ("listenToMyHeadphonesButton");
    EXPECT_EQ (processor.getDestinationIndex(), sony);
    EXPECT_FALSE (processor.getListenToDestination());

    click ("listenToFlatButton");
    EXPECT_EQ (processor.getDestinationIndex(), 0);
    EXPECT_TRUE (processor.getListenToDestination());

    Access::activateQuickReference (e, 3); // unavailable: its button is disabled
    Access::activateQuickReference (e, 4); // empty
    EXPECT_EQ (processor.getDestinationIndex(), 0);
    EXPECT_EQ (preferences().recentTargetIds, juce::StringArray (targetId (sony)));
    EXPECT_FALSE (uiStateFile().exists()) << "FLAT, my headphones and the unresolved slots write nothing";

    click ("quickReferenceButton2");
    EXPECT_EQ (Access::getPickerMode (e), pickingTarget);
    EXPECT_EQ (Access::getAssigningSlot (e), 1);
}

TEST_F (EditorPreferences, RecentListsKeepTheNewestSixWithoutRepeats)
{
    struct Step
    {
        PickerMode kind;
        int modelIndex;
        std::vector<int> expectedTargets;
        bool writes;
    };

    const Step steps[] {
        { pickingTarget, 1, { 1 }, true },
        { pickingTarget, 2, { 2, 1 }, true },
        { pickingTarget, 3, { 3, 2, 1 }, true },
        { pickingTarget, 4, { 4, 3, 2, 1 }, true },
        { pickingTarget, 5, { 5, 4, 3, 2, 1 }, true },
        { pickingTarget, 6, { 6, 5, 4, 3, 2, 1 }, true },
        { pickingTarget, 7, { 7, 6, 5, 4, 3, 2 }, true },       // a seventh drops the oldest
        { pickingTarget, 4, { 4, 7, 6, 5, 3, 2 }, true },       // moved to the front, no repeat
        { pickingTarget, 4, { 4, 7, 6, 5, 3, 2 }, true },       // already first: written again
        { pickingMyHeadphones, 4, { 4, 7, 6, 5, 3, 2 }, true }, // the other list
        { pickingTarget, 0, { 4, 7, 6, 5, 3, 2 }, false },      // FLAT has no id
        { pickingTarget, destinationModelCount + 1, { 4, 7, 6, 5, 3, 2 }, false },
        { pickerClosed, 1, { 4, 7, 6, 5, 3, 2 }, false },
    };

    for (const auto& step : steps)
    {
        forgetTheFile();
        Access::rememberRecentModel (*editor, step.kind, step.modelIndex);

        juce::StringArray expected;

        for (auto index : step.expectedTargets)
            expected.add (targetId (index));

        EXPECT_EQ (preferences().recentTargetIds, expected) << step.kind << ", " << step.modelIndex;
        EXPECT_TRUE (step.writes ? fileHoldsTheMembers() : ::testing::AssertionResult (! uiStateFile().exists()))
            << step.kind << ", " << step.modelIndex;
    }

    EXPECT_EQ (preferences().recentSourceIds, juce::StringArray (sourceId (4)));
}

TEST_F (EditorPreferences, TheStripShowsTheOpenPickersListWithoutUnknownIds)
{
    auto stored = storedState();
    stored.recentSourceIds = { sourceId (5), "unknown-source", sourceId (7) };
    stored.recentTargetIds = { targetId (30), targetId (sony).toUpperCase(), targetId (5) };
    reopenWith (stored);

    auto& e = *editor;
    auto& strip = Access::recentModelsStrip (e);

    Access::openPicker (e, pickingMyHeadphones);
    EXPECT_TRUE (strip.isVisible());
    EXPECT_EQ (stripModelIndices(), (std::vector<int> { 5, 7 }));

    // A target recorded while the headphones' picker is open leaves its strip alone.
    Access::rememberRecentModel (e, pickingTarget, 40);
    EXPECT_EQ (stripModelIndices(), (std::vector<int> { 5, 7 }));

    Access::closePicker (e);
    Access::quickReferenceButton (e, 0).onClick();
    EXPECT_EQ (stripModelIndices(), (std::vector<int> { 40, 30, 5 }));

    Access::rememberRecentModel (e, pickingTarget, 41);
    EXPECT_EQ (stripModelIndices(), (std::vector<int> { 41, 40, 30, 5 }));
    EXPECT_EQ (preferences().recentTargetIds,
               juce::StringArray (targetId (41), targetId (40), targetId (30), targetId (sony).toUpperCase(), targetId (5)))
        << "an unknown id keeps its place in the list";

    // Only unknown ids: no strip, and the search box moves up into its place.
    stored.recentSourceIds = { "unknown-source" };
    reopenWith (stored);
    Access::openPicker (*editor, pickingMyHeadphones);
    EXPECT_FALSE (Access::recentModelsStrip (*editor).isVisible());
    EXPECT_TRUE (stripModelIndices().empty());
    EXPECT_EQ (Access::searchBox (*editor).getY(), Access::recentModelsStrip (*editor).getY());
    EXPECT_EQ (preferences().recentSourceIds, juce::StringArray ("unknown-source"));
}

TEST_F (EditorPreferences, ChoosingARecentModelAppliesItAndClosesThePicker)
{
    auto& e = *editor;
    processor.setDestinationIndex (rode);

    // Nothing to apply: the picker only closes.
    for (auto [mode, modelIndex] : { std::pair { pickerClosed, 12 }, std::pair { pickingTarget, 0 } })
    {
        Access::setPickerState (e, mode, mode == pickingTarget ? 2 : -1);
        forgetTheFile();
        Access::chooseRecentModel (e, modelIndex);

        EXPECT_EQ (Access::getPickerMode (e), pickerClosed);
        EXPECT_EQ (processor.getDestinationIndex(), rode);
        EXPECT_EQ (slots(), QuickReferenceSlots {});
        EXPECT_FALSE (uiStateFile().exists()) << mode << ", " << modelIndex;
    }

    Access::openPicker (e, pickingMyHeadphones);
    Access::chooseRecentModel (e, 12);
    EXPECT_EQ (processor.getSourceIndex(), 12);
    EXPECT_EQ (preferences().recentSourceIds, juce::StringArray (sourceId (12)));
    EXPECT_EQ (Access::getPickerMode (e), pickerClosed);

    Access::quickReferenceButton (e, 2).onClick(); // an empty slot opens the target picker for it
    Access::chooseRecentModel (e, sony);
    EXPECT_EQ (slots(), (QuickReferenceSlots { "", "", targetId (sony), "", "" }));
    EXPECT_EQ (processor.getDestinationIndex(), sony);
    EXPECT_TRUE (processor.getListenToDestination());
    EXPECT_EQ (preferences().recentTargetIds, juce::StringArray (targetId (sony)));
    EXPECT_EQ (Access::getPickerMode (e), pickerClosed);
    EXPECT_EQ (Access::getAssigningSlot (e), -1);
    EXPECT_TRUE (fileHoldsTheMembers());
}
