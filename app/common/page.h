#pragma once
// The main window's three pages. The numbers are the ones the service link's choice of address
// (ServiceLinkTarget) takes for them.

namespace app {

enum class TPage { Current = 0, Imagery = 1, Advisory = 2 };

}  // namespace app
