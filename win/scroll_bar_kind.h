#pragma once
// The direction of a scroll bar, shared by the scroll bar control and the scrolling containers.
enum class TScrollBarKind { sbHorizontal, sbVertical };
