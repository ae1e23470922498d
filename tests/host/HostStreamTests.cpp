#include "processor/HostStateStream.h"
#include "tests/support/CatalogueIds.h"
#include "tests/support/processor/PrivateDataBytes.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

/*  A host of the tests' own loads the bundle's module and hands its component streams of its own
    making: JUCE's VST3 host always hands a whole memory stream, and cannot deliver a state in
    pieces, miscount, never end or take fewer bytes than it is given, as hosts' streams may.
*/

namespace
{
/** How a host's stream delivers and takes its bytes. */
struct StreamShape
{
    StreamShape (bool tellsItsSize = true,
                 Steinberg::int32 largestPieceToDeliver = std::numeric_limits<Steinberg::int32>::max(),
                 std::optional<Steinberg::int32> countToReport = {},
                 std::optional<Steinberg::int64> lengthToHave = {},
                 bool neverEnds = false)
        : tellsSize (tellsItsSize)
        , largestPiece (largestPieceToDeliver)
        , reportedCount (countToReport)
        , length (lengthToHave)
        , endless (neverEnds)
    {
    }

    bool tellsSize;
    Steinberg::int32 largestPiece;
    std::optional<Steinberg::int32> reportedCount; // reported by every read instead of its own
    std::optional<Steinberg::int64> length;        // the bytes' own when not given
    bool endless;
    Steinberg::int32 writesShortBy = 0;

    // The first read delivers its piece and then reports this status, or this count.
    std::optional<Steinberg::tresult> firstReadStatus;
    std::optional<Steinberg::int32> firstReadCount;

    // The first read that covers this byte after the stream stood at its start delivers nothing
    // and reports faultStatus, with faultCount or no count: once on each pass from the start, as
    // a stream that starts its source again when it goes back meets the fault again.
    std::optional<Steinberg::int64> faultAt;
    Steinberg::tresult faultStatus = Steinberg::kResultFalse;
    std::optional<Steinberg::int32> faultCount;

    // The status of a read that delivers fewer bytes than it was asked for, and of one that
    // delivers none, at the stream's end.
    Steinberg::tresult shortReadStatus = Steinberg::kResultOk;
    Steinberg::tresult endReadStatus = Steinberg::kResultOk;

    // Which reads set their count; the others leave it as the caller had it.
    enum class Counting
    {
        everyRead,
        readsThatDeliver,
        noRead
    };

    Counting counting = Counting::everyRead;
    int seeksBeforeItCannot = std::numeric_limits<int>::max();
};

/** A host's stream: the bytes it holds, then zero bytes up to its length, made on demand. */
class HostsStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    explicit HostsStream (std::string bytesToHold = {}, StreamShape shapeToHave = {})
        : bytes (std::move (bytesToHold))
        , shape (shapeToHave)
        , length (shape.length.value_or ((Steinberg::int64) bytes.size()))
    {
    }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto left = shape.endless ? std::numeric_limits<Steinberg::int64>::max() : length - position;
        const auto count = (Steinberg::int32) std::max<Steinberg::int64> (0, std::min<Steinberg::int64> ({ numBytes, shape.largestPiece, left }));

        if (faultArmed && shape.faultAt.has_value() && position <= *shape.faultAt && *shape.faultAt < position + count)
        {
            faultArmed = false;
            ++reads;

            if (numBytesRead != nullptr && shape.faultCount.has_value())
                *numBytesRead = *shape.faultCount;

            return shape.faultStatus;
        }

        for (Steinberg::int32 i = 0; i < count; ++i)
        {
            const auto at = (size_t) position + (size_t) i;
            static_cast<char*> (buffer)[i] = at < bytes.size() ? bytes[at] : '\0';
        }

        position += count;
        delivered += count;

        const auto isFirst = reads++ == 0;
        const auto setsCount = shape.counting == StreamShape::Counting::everyRead || (shape.counting == StreamShape::Counting::readsThatDeliver && count > 0);

        if (numBytesRead != nullptr && setsCount)
            *numBytesRead = isFirst && shape.firstReadCount.has_value() ? *shape.firstReadCount : shape.reportedCount.value_or (count);

        if (isFirst && shape.firstReadStatus.has_value())
            return *shape.firstReadStatus;

        return count == 0 ? shape.endReadStatus : count < numBytes ? shape.shortReadStatus
                                                                   : Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        const auto taken = std::max (0, numBytes - shape.writesShortBy);
        written.append (static_cast<const char*> (buffer), (size_t) taken);

        if (numBytesWritten != nullptr)
            *numBytesWritten = taken;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        if (seeks++ >= shape.seeksBeforeItCannot)
            return Steinberg::kResultFalse;

        if (mode == kIBSeekSet)
            position = pos;
        else if (mode == kIBSeekCur)
            position += pos;
        else if (mode == kIBSeekEnd && ! shape.endless)
            position = length + pos;
        else
            return Steinberg::kResultFalse;

        faultArmed = faultArmed || position == 0;

        if (result != nullptr)
            *result = position;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = length;
        return shape.endless ? Steinberg::kResultFalse : Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kResultFalse; }

    // A stream that tells no size offers no ISizeableStream.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        QUERY_INTERFACE (iid, obj, Steinberg::FUnknown::iid, Steinberg::IBStream)
        QUERY_INTERFACE (iid, obj, Steinberg::IBStream::iid, Steinberg::IBStream)

        if (shape.tellsSize)
        {
            QUERY_INTERFACE (iid, obj, Steinberg::ISizeableStream::iid, Steinberg::ISizeableStream)
        }

        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    // The test owns the stream; the component only holds it for the call.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    std::string written;
    Steinberg::int64 delivered = 0;

private:
    const std::string bytes;
    const StreamShape shape;
    const Steinberg::int64 length;
    Steinberg::int64 position = 0;
    int reads = 0;
    int seeks = 0;
    bool faultArmed = true;
    Steinberg::uint32 references = 1;
};

struct ComponentRelease
{
    void operator() (Steinberg::Vst::IComponent* component) const
    {
        component->terminate();
        component->release();
    }
};

using Component = std::unique_ptr<Steinberg::Vst::IComponent, ComponentRelease>;

/** A stream whose reads set their count as `counting` says, a short one reporting `shortReadStatus`
    and the one at its end `endReadStatus`. */
StreamShape countingAs (StreamShape::Counting counting,
                        bool tellsSize,
                        Steinberg::int32 largestPiece = std::numeric_limits<Steinberg::int32>::max(),
                        Steinberg::tresult shortReadStatus = Steinberg::kResultOk,
                        Steinberg::tresult endReadStatus = Steinberg::kResultOk)
{
    StreamShape shape (tellsSize, largestPiece);
    shape.counting = counting;
    shape.shortReadStatus = shortReadStatus;
    shape.endReadStatus = endReadStatus;
    return shape;
}

/** The module's entry and exit, as a host calls them around its factory. */
#if JUCE_WINDOWS
using ModuleEntry = bool (*)();
constexpr auto moduleEntryName = "InitDll";
constexpr auto moduleExitName = "ExitDll";
#else
using ModuleEntry = bool (*) (void*);
constexpr auto moduleEntryName = "ModuleEntry";
constexpr auto moduleExitName = "ModuleExit";
#endif

class HostStream : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On Windows tests/host/CMakeLists.txt runs these tests in copies of this program named for
        // Wavelab and for FL Studio too, whose streams JUCE's wrapper reads by rules of their own
        // and which it knows by the host program's name there alone, as the bundle does here.
#if JUCE_WINDOWS
        const auto programName = juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName();
        ASSERT_EQ (inWavelab, programName.containsIgnoreCase ("Wavelab")) << programName;
        ASSERT_EQ (inFlStudio, programName.startsWith ("FL")) << programName;
#else
        ASSERT_FALSE (inWavelab || inFlStudio);
#endif

        ASSERT_TRUE (module.open (LARKSPUR_VST3_BINARY)) << LARKSPUR_VST3_BINARY;

        auto* entry = reinterpret_cast<ModuleEntry> (module.getFunction (moduleEntryName));
        ASSERT_NE (entry, nullptr);
#if JUCE_WINDOWS
        ASSERT_TRUE (entry());
#else
        ASSERT_TRUE (entry (module.getNativeHandle()));
#endif

        using GetFactory = Steinberg::IPluginFactory*(PLUGIN_API*) ();
        auto* getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));
        ASSERT_NE (getFactory, nullptr);
        factory = getFactory();
        ASSERT_NE (factory, nullptr);

        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info;

            if (factory->getClassInfo (i, &info) == Steinberg::kResultOk && std::strcmp (info.category, "Audio Module Class") == 0)
                std::memcpy (componentClass, info.cid, sizeof (componentClass));
        }
    }

    void TearDown() override
    {
        if (factory == nullptr)
            return;

        factory->release();

        if (auto* moduleExit = reinterpret_cast<bool (*)()> (module.getFunction (moduleExitName)))
            moduleExit();
    }

    Component createComponent()
    {
        Steinberg::Vst::IComponent* component = nullptr;
        EXPECT_EQ (factory->createInstance (componentClass, Steinberg::Vst::IComponent::iid, reinterpret_cast<void**> (&component)), Steinberg::kResultOk);

        if (component == nullptr || component->initialize (nullptr) != Steinberg::kResultOk)
        {
            ADD_FAILURE() << "the bundle made no component";
            return {};
        }

        return Component (component);
    }

    static std::string save (Steinberg::Vst::IComponent& component)
    {
        HostsStream stream;
        EXPECT_EQ (component.getState (&stream), Steinberg::kResultOk);
        return stream.written;
    }

    static Steinberg::tresult restore (Steinberg::Vst::IComponent& component, const std::string& state, StreamShape shape = {})
    {
        HostsStream stream (state, shape);
        return component.setState (&stream);
    }

    /** A state as the bundle saves it after restoring one: models that no default gives, listening
        on, a long attribute that the plug-in does not know and keeps, and the wrapper's Bypass on. */
    std::string distinctState()
    {
        const auto text = "<STATE lkStateVersion=\"3\" sourceModelId=\"" + sourceId (200) + "\" destinationModelId=\"" + targetId (350)
                          + "\" note=\"" + juce::String::repeatedString ("n", 10000) + "\"><PARAM id=\"source\" value=\"0\"/>"
                          + "<PARAM id=\"destination\" value=\"25\"/><PARAM id=\"mode\" value=\"1\"/></STATE>";
        juce::MemoryBlock ownState;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), ownState);

        const auto bypassOn = privateDataTrailer (wrapperPrivateDataTree (true));
        const auto component = createComponent();

        if (component == nullptr)
            return {};

        EXPECT_EQ (restore (*component, std::string (static_cast<const char*> (ownState.getData()), ownState.getSize()) + bypassOn), Steinberg::kResultOk);
        const auto saved = save (*component);

        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.data(), (int) saved.size());
        EXPECT_TRUE (xml != nullptr && xml->getStringAttribute ("sourceModelId") == sourceId (200)
                     && xml->getStringAttribute ("destinationModelId") == targetId (350));
        EXPECT_TRUE (saved.size() > bypassOn.size() && saved.compare (saved.size() - bypassOn.size(), bypassOn.size(), bypassOn) == 0)
            << "the saved state ends in the wrapper's trailer with Bypass on";
        return saved;
    }

    /** The host that a trace names, where these tests run as one. */
    juce::String asHost() const
    {
        if (inWavelab)
            return ", in Wavelab";

        return inFlStudio ? ", in FL Studio" : "";
    }

    const bool inWavelab = juce::PluginHostType().isWavelab();
    const bool inFlStudio = juce::PluginHostType().isFruityLoops();

    juce::DynamicLibrary module;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::TUID componentClass {};
};
} // namespace

// A stream may deliver fewer bytes a read than it was asked for. JUCE's wrapper wrote each piece
// over the first and asked for the whole size again: the state was lost while setState said it
// was restored, and bytes that no read had written reached the plug-in. Under valgrind
// (tests/host/CMakeLists.txt) this also shows that no such byte does now.
TEST_F (HostStream, StateDeliveredInPiecesRestoresWithItsBypass)
{
    const auto saved = distinctState();
    ASSERT_GT (saved.size(), 10000u);

    const std::pair<const char*, StreamShape> shapes[] {
        { "size told, 1 byte a read", { true, 1 } },
        { "size told, 200 bytes a read", { true, 200 } },
        { "size told, 4096 bytes a read", { true, 4096 } },
        { "size untold, 1 byte a read", { false, 1 } },
        { "size untold, 4096 bytes a read", { false, 4096 } },
    };

    for (const auto& [label, shape] : shapes)
    {
        const auto component = createComponent();
        ASSERT_NE (component, nullptr);

        EXPECT_EQ (restore (*component, saved, shape), Steinberg::kResultOk) << label;
        EXPECT_EQ (save (*component), saved) << label;
    }
}

// JUCE's reader of a told size took a read that sets no count as having delivered all it was
// asked for, and its reader of an untold size, which every stream in FL Studio goes to, as the
// stream's end. A stream whose reads set their count only while they deliver, as a read that sets
// it only when it copies something does, restores whole in both, as it did with JUCE's readers;
// in Wavelab, whose reads may fail and still count their bytes, so does one whose read at its end
// fails. That read, taken as a full piece, made the stream too long and lost the state.
TEST_F (HostStream, ReadsThatSetNoCountRestoreTheStatesThatJucesReadersRestored)
{
    const auto saved = distinctState();
    ASSERT_GT (saved.size(), 10000u);

    using Counting = StreamShape::Counting;
    const auto failed = Steinberg::kResultFalse;
    const auto ok = Steinberg::kResultOk;

    struct Case
    {
        const char* label;
        StreamShape shape;
        bool restores;
    };

    const Case cases[] {
        { "size told, no read sets its count", countingAs (Counting::noRead, true), ! inFlStudio },
        { "size told, reads set their count only while they deliver", countingAs (Counting::readsThatDeliver, true, 4096), true },
        { "size untold, reads set their count only while they deliver", countingAs (Counting::readsThatDeliver, false), true },
        { "size untold, 4096 bytes a read, counted only while they deliver", countingAs (Counting::readsThatDeliver, false, 4096), true },
        { "size untold, counted only while they deliver, the read at its end fails", countingAs (Counting::readsThatDeliver, false, 4096, ok, failed), true },
        { "size untold, a short read fails and counts its bytes, the read at its end fails and sets no count", countingAs (Counting::readsThatDeliver, false, 4096, failed, failed), inWavelab },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.label) + asHost());

        const auto component = createComponent();
        ASSERT_NE (component, nullptr);
        const auto before = save (*component);

        EXPECT_EQ (restore (*component, saved, c.shape), c.restores ? Steinberg::kResultOk : Steinberg::kResultFalse);
        EXPECT_EQ (save (*component), c.restores ? saved : before);
    }
}

// A count below zero made the wrapper ask for a block of a negative size, which threw
// std::bad_alloc through setState and ended the host; a count beyond what was asked had it read
// beyond its buffer; an endless stream was read until the memory ran out, and one of 200 MB read
// whole before it was refused. None delivers more now than a restore keeps and a byte, and the
// state stays as it was.
TEST_F (HostStream, BrokenAndOverlongStreamsLeaveTheStateAsItWas)
{
    const auto saved = distinctState();
    ASSERT_FALSE (saved.empty());

    constexpr Steinberg::int64 twoHundredMegabytes = 200 * 1024 * 1024;
    const auto unlimited = std::numeric_limits<Steinberg::int32>::max();

    const std::pair<const char*, StreamShape> shapes[] {
        { "size told, every read counts -1 bytes", { true, unlimited, -1 } },
        { "size told, every read counts -2147483647 bytes", { true, unlimited, -std::numeric_limits<Steinberg::int32>::max() } },
        { "size untold, every read of 4096 bytes counts 5000", { false, 4096, 5000 } },
        { "size untold, every read of 4096 bytes counts 1000000", { false, 4096, 1000000 } },
        { "size untold, never ends", { false, 4096, std::nullopt, std::nullopt, true } },
        { "size untold, no read sets its count", countingAs (StreamShape::Counting::noRead, false) },
        { "1 MB, size told", { true, unlimited, std::nullopt, 1024 * 1024 } },
        { "200 MB, size told", { true, unlimited, std::nullopt, twoHundredMegabytes } },
        { "200 MB, size untold", { false, 4096, std::nullopt, twoHundredMegabytes } },
    };

    for (const auto& [label, shape] : shapes)
    {
        const auto component = createComponent();
        ASSERT_NE (component, nullptr);
        ASSERT_EQ (restore (*component, saved), Steinberg::kResultOk) << label;

        HostsStream stream (saved, shape);
        EXPECT_NO_THROW (component->setState (&stream)) << label;
        EXPECT_LE (stream.delivered, (Steinberg::int64) maximumHostStateSize + 1) << label;

        // It saves and restores as before.
        EXPECT_EQ (save (*component), saved) << label;
        EXPECT_EQ (restore (*component, saved), Steinberg::kResultOk) << label;
        EXPECT_EQ (save (*component), saved) << label;
    }
}

// A stream whose first read misbehaves after delivering a piece stands mid-way. JUCE's wrapper
// then read on from there: the tail was refused as a state, yet its trailer set the bypass and
// setState reported success. The second reading starts from the stream's start again, and a
// stream that cannot go back there restores nothing. In FL Studio the wrapper reads only to the
// stream's end, which such a first read ends.
TEST_F (HostStream, AFirstReadThatMisbehavesRestoresTheWholeStateOrNothing)
{
    const auto saved = distinctState();
    ASSERT_GT (saved.size(), 10000u);

    struct Case
    {
        const char* label;
        Steinberg::tresult status;
        std::optional<Steinberg::int32> count;
    };

    const Case cases[] {
        { "fails", Steinberg::kResultFalse, std::nullopt },
        { "counts -1 bytes", Steinberg::kResultOk, -1 },
        { "counts more than it was asked for", Steinberg::kResultOk, 1000000 },
    };

    for (const auto& c : cases)
    {
        for (const auto canSeekBack : { true, false })
        {
            SCOPED_TRACE (juce::String ("the first read of 4096 bytes ") + c.label + (canSeekBack ? "" : ", and the stream cannot seek back") + asHost());

            StreamShape shape (true, 4096);
            shape.firstReadStatus = c.status;
            shape.firstReadCount = c.count;
            shape.seeksBeforeItCannot = canSeekBack ? std::numeric_limits<int>::max() : 1;

            const auto component = createComponent();
            ASSERT_NE (component, nullptr);
            const auto before = save (*component);

            const auto restores = canSeekBack && ! inFlStudio;
            EXPECT_EQ (restore (*component, saved, shape), restores ? Steinberg::kResultOk : Steinberg::kResultFalse);
            EXPECT_EQ (save (*component), restores ? saved : before);
        }
    }
}

// Where the first reading took no byte the stream still stands at its start, and JUCE's reading to
// the end read on from there. So it restored a stream whose first read delivers nothing and fails
// or counts 0, which meets that fault again once it goes back to its start, and a stream that goes
// back only once, as setState has it do first: both restore whole. In FL Studio, whose streams the
// wrapper reads only to their end, that reading meets the fault itself, as JUCE's did, and a
// stream that goes back only once restores.
TEST_F (HostStream, StreamsThatNeverGaveAByteAreReadOnFromWhereTheyStand)
{
    const auto saved = distinctState();
    ASSERT_GT (saved.size(), 10000u);
    const auto middle = (Steinberg::int64) saved.size() / 2;
    const auto last = (Steinberg::int64) saved.size() - 1;

    const auto failingAt = [] (Steinberg::int64 at, Steinberg::int32 largestPiece, Steinberg::tresult status, std::optional<Steinberg::int32> count)
    {
        StreamShape shape (true, largestPiece);
        shape.faultAt = at;
        shape.faultStatus = status;
        shape.faultCount = count;
        return shape;
    };

    const auto goingBackOnce = [] (StreamShape shape)
    {
        shape.seeksBeforeItCannot = 1;
        return shape;
    };

    const auto failed = Steinberg::kResultFalse;
    const auto ok = Steinberg::kResultOk;
    const auto unlimited = std::numeric_limits<Steinberg::int32>::max();

    struct Case
    {
        const char* label;
        StreamShape shape;
        bool restoresInFlStudio;
    };

    const Case cases[] {
        { "size told, the read covering the first byte gives nothing and fails", failingAt (0, unlimited, failed, std::nullopt), false },
        { "size told, pieces of 65,536, the read covering the middle byte gives nothing and fails", failingAt (middle, 65536, failed, std::nullopt), false },
        { "size told, the read covering the middle byte gives nothing, fails and counts 0", failingAt (middle, unlimited, failed, 0), false },
        { "size told, the read covering the middle byte gives nothing, fails and counts -1", failingAt (middle, unlimited, failed, -1), false },
        { "size told, the read covering the last byte gives 0 with kResultOk", failingAt (last, unlimited, ok, 0), false },
        { "size told, the read covering the first byte gives 0 with kResultOk and it goes back only once", goingBackOnce (failingAt (0, unlimited, ok, 0)), false },
        { "size untold, 4096 bytes a read, it goes back only once", goingBackOnce ({ false, 4096 }), true },
        { "size told, it goes back only once", goingBackOnce ({}), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.label) + asHost());

        const auto component = createComponent();
        ASSERT_NE (component, nullptr);
        const auto before = save (*component);
        const auto restores = c.restoresInFlStudio || ! inFlStudio;

        EXPECT_EQ (restore (*component, saved, c.shape), restores ? Steinberg::kResultOk : Steinberg::kResultFalse);
        EXPECT_EQ (save (*component), restores ? saved : before);
    }
}

// getState wrote the state and returned what the write returned: a stream that took fewer bytes
// and said so still gave kResultOk, and the host kept a cut state.
TEST_F (HostStream, ASaveIntoAStreamThatTakesFewerBytesFails)
{
    const auto component = createComponent();
    ASSERT_NE (component, nullptr);

    for (const auto& [shortBy, expected] : { std::pair (0, Steinberg::kResultOk), std::pair (10, Steinberg::kResultFalse) })
    {
        StreamShape shape;
        shape.writesShortBy = shortBy;
        HostsStream stream ({}, shape);
        EXPECT_EQ (component->getState (&stream), expected) << shortBy << " bytes short";
    }
}
