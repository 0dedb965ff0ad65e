#pragma once
// A marker class for localised labels; it has no behaviour.

namespace nl {

/// Empty marker.
class LocalLabel {};

}  // namespace nl
