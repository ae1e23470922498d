#pragma once

#include "common/JsonScreen.h"
#include "notice/NoticeSettings.h"

#include <optional>

/** The largest notice body read from the network; a few short texts need far less. */
inline constexpr size_t maximumNoticeBodySize = 64 * 1024;

/** The notice is a flat object; a little room is left for keys the maker may add later. */
inline constexpr JsonLimits noticeJsonLimits { 8, 64 };

/** Reads the maker's notice file: one JSON object with "enabled", "line1", "line2", "url" and
    "refresh_hours", every key optional. Nothing comes back for a body that is too large, not
    valid UTF-8, nested too deeply, not plain JSON or not an object; a key of an unexpected type
    never rejects the whole notice. Any thread.
*/
std::optional<NoticeSettings> parseNoticeBody (const void* data, size_t size);
