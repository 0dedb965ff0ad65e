#pragma once
// How a VirtualListComponent lays its items out.

namespace nl {

enum class VirtualListOrientation { Vertical = 0, Horizontal = 1 };

}  // namespace nl
