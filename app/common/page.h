#pragma once
// The main window's three pages. The numbers are the ones the service link's choice and the
// clients have always used for them.

namespace app {

enum class TPage { Current = 0, Imagery = 1, Advisory = 2 };

}  // namespace app
