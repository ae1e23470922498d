#pragma once

#include "tests/support/LarkspurAudioProcessorEditorTestAccess.h"
#include "tests/support/NoticeAddress.h"
#include "tests/support/TestHelpers.h"

#include "processor/LarkspurAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

/** A real processor with its editor, built in a home folder of its own (the editor keeps the
    user's preferences under it) and deleted the way a host deletes it. Needs no display. */
class EditorFixture : public ::testing::Test
{
protected:
    using Access = LarkspurAudioProcessorEditorTestAccess;

    void SetUp() override
    {
        if (editor == nullptr)
            GTEST_SKIP() << whyTheEditorMustNotOpen();
    }

    void TearDown() override
    {
        if (editor == nullptr)
            return;

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    /** Deletes the editor as a host does and opens a new one, which reads the user's file anew. */
    void reopenEditor()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        editor = std::make_unique<LarkspurAudioProcessorEditor> (processor);
    }

    ScopedTemporaryHome home;
    ScopedNoticeFileAddress noticeAddress;
    LarkspurAudioProcessor processor;
    std::unique_ptr<LarkspurAudioProcessorEditor> editor = whyTheEditorMustNotOpen().isEmpty()
                                                               ? std::make_unique<LarkspurAudioProcessorEditor> (processor)
                                                               : nullptr;
};
