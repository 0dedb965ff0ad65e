#pragma once
// Camera tuning record (an empty record in the configuration root).

namespace nl {

/// Empty camera configuration record.
struct CameraConfig {};

}  // namespace nl
