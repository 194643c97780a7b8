/*
 * Keeps the program's fixed UI phrases: a constant table with a key, an identifier and an English
 * default for each TUIText, and a lazily built array of current texts that starts as a copy of the
 * defaults. Lookups index both by the enumerator's value, so the table rows must follow enum
 * order. FillUITexts overwrites current entries from a loaded language list, and ResetUITexts
 * copies the defaults back. UIText hands out references into that one process-wide array, whose
 * contents change when a language is filled or reset.
 */
#include "base/ui_texts.h"

namespace base {
namespace {
// Row i belongs to the enumerator with value i, because UITextInfo and Current index this table by
// static_cast<size_t>. Key is what FillUITexts looks up in a language list. Id is carried for
// callers, and nothing in this file reads it.
constexpr std::array<TUITextInfo, UITextCount> kTexts = {{
    {"WxForm", 1024, "Brisa"},
    {"BTN_YES", 2181, "Yes"},
    {"BTN_NO", 2182, "No"},
    {"BTN_NO_THANK", 2183, "No Thanks!"},
    {"glSettings", 1094, "General Settings"},
    {"FCC_HINT_HDR", 2184, "Forecast for "},
    {"CLICK_HINT_HDR", 2185, "Click here to ..."},
    {"HINT_METHOD", 2186, "Hint method"},
    {"SERVER_CON_DETAIL", 2187, "An error has occured obtaining Data from the Server."},
    {"SERVER_SUCCESS", 2188, "Success!, message from Server... "},
    {"SERVER_NO_CON", 2189, "Could not connect to the Remote Server. "},
    {"SERVER_NO_RESPONSE", 2190, "No response from Server . . ."},
    {"SERVER_NO_DETAIL", 2191,
     " It's Possible the Server may be temporarily out of service. Make sure you have a valid Network connection."},
    {"DATA_METHOD", 2192, "Get Data"},
    {"SERVICE_METHOD", 2193, "Load Service"},
    {"VERSION_UPDATE", 2194, "Version Update "},
    {"VERSION_NEW", 2195, "There is a newer version available. "},
    {"VERSION_NEW_DETAIL", 2196,
     "Would you like to download it now? Otherwise the latest release can always be found at "
     "www.brisa-weather.example or at downloads.brisa-weather.example."},
    {"UPDATE_ERR", 2197, "An error ocurred while attempting to run the Update.."},
    {"UPDATE_NOT", 2198, "The Update could not be obtained... "},
    {"UPDATE_NOT_DETAIL", 2199,
     "You can try restarting the application or entering setup and updating from the Options Tab."},
    {"UPDATE_NOT_NONE", 2200, "There are no updates currently available for this version."},
    {"EXECUTE_ERR", 2201, "The program did not execute properly "},
    {"EXECUTE_ERR_EXIST", 2202, "Check that %s is in the same folder as this program."},
    {"MINIMIZE_MSG", 2203, "While minimized, this program uses few System resources."},
    {"MINIMIZE_MSG_QUERY", 2204,
     "It will still provide Condition and Alert Information. Would you like to minimize it?"},
    {"FEATURE_SOON", 2205, "This feature will be available soon."},
    {"PRINT_PREVIEW", 2206, "Print Preview"},
    {"PRINT_NONE", 2207, "There are no %s to Print."},
    {"PRINT_NOT", 2208, "%s printing is not available."},
    {"SETUP_CAPTION", 2209, "Setup"},
    {"SETUP_LOCATION", 2210, "Setup - Location"},
    {"SETUP_LOCATIONS", 2211, "%s Station(s) found, matching all or some of the information provided."},
    {"SETUP_LANGUAGE", 2212, "Setup - Language"},
    {"SETUP_IMAGE", 2213, "You should also pick a default Weather Image."},
    {"SETUP_IMAGE_QUERY", 2214, "This is available on the Weather <Tab>, \"Imagery\" options. Choose one now?"},
    {"SETUP_COUNTY", 2215, "Please specify your County... "},
    {"SETUP_COUNTY_NWS", 2216, "You will receive all Alerts and Advisories by State if you do not. Enter it now?"},
    {"SETUP_LANG", 2217, "Language not supported by current service."},
    {"SETUP_LANG_QUERY", 2218, "Would you like to switch to the next service that does?"},
    {"SETUP_SITE_DELETE", 2219, "This will delete the currently selected location."},
    {"SETUP_SITE_QUERY", 2220, "Delete the %s Location?"},
    {"BTN_OK", 2223, "&Ok"},
    {"BTN_CANCEL", 2224, "&Cancel"},
    {"DONT_ASK_AGAIN", 2225, "Don't ask again."},
    {"VERSION_OFFERED", 2230, "Version %s is offered."},
    {"UPDATE_UNVERIFIED", 2231,
     "The downloaded update could not be verified as the program's own, so it was not started."},
    {"SETTINGS_NOT_SAVED", 2302, "Your settings could not be saved to %s."},
    {"SETTINGS_NOT_SAVED_DETAIL", 2303, "%s. Your choices hold until the program ends."},
    {"HELP_MISSING", 2304, "The help file %s is not installed."},
    {"HELP_MISSING_DETAIL", 2305, "Install the program again to get its help."},
    {"HELP_NOT_OPENED", 2306, "The help file %s could not be opened."},
    {"LOCATIONS_NOT_SAVED", 2328, "The saved locations could not be written to %s."},
    {"SETUP_LATITUDE_BAD", 2400, "The latitude \"%s\" is not a number from -90 to 90."},
    {"SETUP_LONGITUDE_BAD", 2401, "The longitude \"%s\" is not a number from -180 to 180."},
    {"SETUP_NO_PLACE", 2402, "No place found for \"%s\"."},
    {"SERVER_ERROR_ANSWER", 2403, "The server answered with an error: %s"},
    {"SERVER_TOO_LARGE", 2404, "The server's answer is larger than %s and was not taken."},
    {"SETUP_SAVED_UNREADABLE", 2405, "The file of saved locations could not be read and is kept as it is: %s"},
    {"LICENSE_CAPTION", 2406, "License Agreement"},
    {"LICENSE_CLOSE", 2407, "Close"},
    {"LICENSE_MISSING_CAPTION", 2408, "Missing License File!"},
    {"LICENSE_MISSING", 2409,
     "The Required License file(s) were not found. This may be due to an incorrect installation, or you may have "
     "obtained this software from an untrustworthy source. If the latter is possibly True, it is strongly suggested "
     "that you obtain the install from a more trusted source./nIf your sure that is not the case, You could try "
     "re-instaling the product to replace the Missing file(s): License.html or License.rtf"},
    {"LICENSE_BUILT_IN", 2410,
     "%s License Agreement/n/nBy using %s you agree that it is provided \"as is\", without warranty of any kind, and "
     "that its authors are not liable for any damage that comes from using it or from the weather information it "
     "shows, which may be late, incomplete or wrong./n/n%s may be copied and given away free of charge, unchanged "
     "and complete with this agreement; it may not be sold./n/nCopyright (c) Brisa Weather developers."},
    {"MACHINE_ID_ERROR", 2411, "Get MAC Address"},
    {"NO_VERSION", 2412, "The program has no version resource."},
    {"APP_ID_ERROR", 2413, "Application ID Creation Error."},
    {"IMAGE_LOAD_ERROR", 2414, "An error occured loading an Image."},
    {"IMAGE_LOAD_CAPTION", 2415, "Get Graphic Error"},
    {"APPLICATION_TITLE", 2416, "Weather"},
    {"SETUP_CITYZIP_MISSING", 2417,
     "Places cannot be searched by city or ZIP code: %s could not be loaded. Install the program again, or enter "
     "the latitude and longitude and search with the search box empty."},
    {"MINIMIZE_CAPTION", 2418, "%s Interface"},
}};

// Built on the first call as copies of every default; as a function-local static it is initialized
// once, even with several threads. UIText therefore works before any language is applied, whatever
// order other statics start in.
std::array<std::string, UITextCount>& Current() {
  static std::array<std::string, UITextCount> texts = [] {
    std::array<std::string, UITextCount> t;
    for (size_t i = 0; i < UITextCount; ++i) t[i] = kTexts[i].Default;
    return t;
  }();
  return texts;
}
}  // namespace

const TUITextInfo& UITextInfo(TUIText text) { return kTexts[static_cast<size_t>(text)]; }

// The reference stays valid for the program's life, but its text changes under it when FillUITexts
// or ResetUITexts runs; copy it to keep a given wording.
const std::string& UIText(TUIText text) { return Current()[static_cast<size_t>(text)]; }

// Only the first "%s" is replaced, unlike Format1, which replaces every one. "Delete the %s
// Location?" with "Home" gives "Delete the Home Location?", while LICENSE_BUILT_IN's later two
// stay as "%s". Value itself is not searched for "%s".
std::string UITextWith(TUIText text, std::string_view Value) {
  std::string result = UIText(text);
  if (const size_t at = result.find("%s"); at != std::string::npos) result.replace(at, 2, Value);
  return result;
}

// A linear scan of the keys with exact, case-sensitive comparison that returns a copy of the
// current text. "btn_yes" is not found here, although a default TStringList's Values would match
// it.
std::optional<std::string> UIText(std::string_view key) {
  for (size_t i = 0; i < UITextCount; ++i)
    if (kTexts[i].Key == key) return Current()[i];
  return std::nullopt;
}

void FillUITexts(const TStringList& Texts) {
  // A list of 24 lines or fewer is taken as no language at all and changes nothing. From 25 lines
  // on, each key is looked up with Values, which ignores case unless the list is set
  // CaseSensitive.
  if (Texts.Count() <= 24) return;
  for (size_t i = 0; i < UITextCount; ++i) {
    std::string value = Texts.Values(kTexts[i].Key);
    // A missing or empty value keeps whatever text is current, which after an earlier fill is that
    // language's wording, not the English default. Calling ResetUITexts before filling gives the
    // defaults for such keys.
    if (!value.empty()) Current()[i] = std::move(value);
  }
}

// Assigns each current text from the table in place, so references from UIText stay valid and now
// read the English defaults.
void ResetUITexts() {
  for (size_t i = 0; i < UITextCount; ++i) Current()[i] = kTexts[i].Default;
}

}  // namespace base
