#pragma once

/*  The maker's web server. Its host name comes from the build (the CMake cache variable
    LARKSPUR_MAKER_HOST) and every address the editor shows, stores or opens is made from it here.
*/

#ifndef LARKSPUR_MAKER_HOST
    #error "LARKSPUR_MAKER_HOST must be defined by the build"
#endif

/** "https://", the maker's host and "/": a notice address must begin with it (ignoring case). */
inline constexpr auto makerSitePrefix = "https://" LARKSPUR_MAKER_HOST "/";

/** The product page, opened when no notice gives a link of its own. */
inline constexpr auto defaultNoticeUrl = "https://" LARKSPUR_MAKER_HOST "/larkspur/";

/** The product page's address as a reader sees it, without the scheme. */
inline constexpr auto defaultNoticeLine1 = LARKSPUR_MAKER_HOST "/larkspur";

inline constexpr auto defaultNoticeLine2 = "OPEN LARKSPUR WEB TOOL";
