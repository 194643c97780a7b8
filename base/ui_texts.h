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
  UPDATE_UNVERIFIED
};
inline constexpr size_t UITextCount = 47;

struct TUITextInfo {
  std::string_view Key;      // the name in the language list
  int Id;                    // the string identifier in the language files
  std::string_view Default;  // English
};

const TUITextInfo& UITextInfo(TUIText text);

// The current text.
const std::string& UIText(TUIText text);
// The current text by key (exact case); nullopt for a key that is not a UI text.
std::optional<std::string> UIText(std::string_view key);

// Replaces every text for which the language list ("key=text" lines) has a non-empty value, but
// only when the list has more than 24 lines (a shorter list is not a loaded language).
void FillUITexts(const TStringList& Texts);

// Puts the English defaults back (start-up state; tests).
void ResetUITexts();

}  // namespace base
