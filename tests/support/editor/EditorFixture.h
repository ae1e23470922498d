#pragma once

#include "tests/support/TestHelpers.h"
#include "tests/support/editor/LarkspurAudioProcessorEditorTestAccess.h"
#include "tests/support/files/ScopedApplicationDataFolder.h"
#include "tests/support/notice/NoticeAddress.h"

#include "processor/LarkspurAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

/** A real processor with its editor, built with an application-data folder of its own (the
    editor keeps the user's preferences there) and deleted the way a host deletes it. Needs no
    display. */
class EditorFixture : public ::testing::Test
{
protected:
    using Access = LarkspurAudioProcessorEditorTestAccess;

    void TearDown() override
    {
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

    ScopedApplicationDataFolder applicationData;
    ScopedNoticeFileAddress noticeAddress;
    LarkspurAudioProcessor processor;
    std::unique_ptr<LarkspurAudioProcessorEditor> editor = std::make_unique<LarkspurAudioProcessorEditor> (processor);
};
