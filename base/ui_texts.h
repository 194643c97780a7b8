#pragma once
// The program-wide UI texts: fixed phrases of the main program's windows and message boxes
// (button captions, message texts, setup page captions, the application title). They start with
// their English defaults and are replaced, all together, when a language is applied.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/string_list.h"

namespace base {

// One enumerator per text, named by its key, in the order of the language files.
enum class TUIText {
  WxForm,
  BTN_YES,
  BTN_NO,
  BTN_NO_THANK,
  glSettings,
  FCC_HINT_HDR,
  CLICK_HINT_HDR,
  HINT_METHOD,
  SERVER_CON_DETAIL,
  SERVER_SUCCESS,
  SERVER_NO_CON,
  SERVER_NO_RESPONSE,
  SERVER_NO_DETAIL,
  DATA_METHOD,
  SERVICE_METHOD,
  VERSION_UPDATE,
  VERSION_NEW,
  VERSION_NEW_DETAIL,
  UPDATE_ERR,
  UPDATE_NOT,
  UPDATE_NOT_DETAIL,
  UPDATE_NOT_NONE,
  EXECUTE_ERR,
  EXECUTE_ERR_EXIST,
  MINIMIZE_MSG,
  MINIMIZE_MSG_QUERY,
  FEATURE_SOON,
  PRINT_PREVIEW,
  PRINT_NONE,
  PRINT_NOT,
  SETUP_CAPTION,
  SETUP_LOCATION,
  SETUP_LOCATIONS,
  SETUP_LANGUAGE,
  SETUP_IMAGE,
  SETUP_IMAGE_QUERY,
  SETUP_COUNTY,
  SETUP_COUNTY_NWS,
  SETUP_LANG,
  SETUP_LANG_QUERY,
  SETUP_SITE_DELETE,
  SETUP_SITE_QUERY,
  // The message box's own answers and check box, when the caller gives none.
  BTN_OK,
  BTN_CANCEL,
  DONT_ASK_AGAIN,
  // The update offer's version, and an updater whose signature did not verify.
  VERSION_OFFERED,
  UPDATE_UNVERIFIED,
  // The settings that could not be written, and a help file that is missing or does not open.
  SETTINGS_NOT_SAVED,
  SETTINGS_NOT_SAVED_DETAIL,
  HELP_MISSING,
  HELP_MISSING_DETAIL,
  HELP_NOT_OPENED,
  LOCATIONS_NOT_SAVED,
  // What went wrong, named: a typed coordinate, a search, a server's answer, the saved places.
  SETUP_LATITUDE_BAD,
  SETUP_LONGITUDE_BAD,
  SETUP_NO_PLACE,
  SERVER_ERROR_ANSWER,
  SERVER_TOO_LARGE,
  SETUP_SAVED_UNREADABLE,
  // The licence viewer's own words, the message of missing licence files ("/n" a line break) and
  // the built-in agreement ("%s" the product, "/n" a line break).
  LICENSE_CAPTION,
  LICENSE_CLOSE,
  LICENSE_MISSING_CAPTION,
  LICENSE_MISSING,
  LICENSE_BUILT_IN,
  // The boxes of a start whose identity or pictures cannot be read.
  MACHINE_ID_ERROR,
  NO_VERSION,
  APP_ID_ERROR,
  IMAGE_LOAD_ERROR,
  IMAGE_LOAD_CAPTION,
  // The application's title, the caption of the box of an error no window handled.
  APPLICATION_TITLE,
  // A search by city or ZIP code whose lookup library did not load ("%s" the library's file).
  SETUP_CITYZIP_MISSING,
  // The caption of the question asked when the window is closed ("%s" the program's name).
  MINIMIZE_CAPTION
};
inline constexpr size_t UITextCount = 72;

struct TUITextInfo {
  std::string_view Key;      // the name in the language list
  int Id;                    // the string identifier in the language files
  std::string_view Default;  // English
};

const TUITextInfo& UITextInfo(TUIText text);

// The current text.
const std::string& UIText(TUIText text);
// The current text with its "%s" replaced by Value (the text as it is without one).
std::string UITextWith(TUIText text, std::string_view Value);
// The current text by key (exact case); nullopt for a key that is not a UI text.
std::optional<std::string> UIText(std::string_view key);

// Replaces every text for which the language list ("key=text" lines) has a non-empty value, but
// only when the list has more than 24 lines (a shorter list is not a loaded language).
void FillUITexts(const TStringList& Texts);

// Puts the English defaults back (start-up state; tests).
void ResetUITexts();

}  // namespace base
