#pragma once
// How the host reaches the game: a named message with one text argument sent to a scene object by
// its name, as the phone's engine delivers them. Send may be called from any thread; the message
// is delivered on the main thread at the start of a later frame (never inside the call that sent
// it), to the first component of the object that receives host messages. A message for an object
// that does not exist, or that the receiver does not know, is logged and dropped.

#include <string>

namespace Nimbo {

/// A component that takes host messages by method name.
class HostMessageReceiver {
public:
    virtual ~HostMessageReceiver() = default;
    /// Handles `method` with its text; false when this receiver has no method of that name.
    virtual bool ReceiveHostMessage(const std::string& method, const std::string& text) = 0;
};

class HostMessages {
public:
    /// Any thread: queues `method`(`text`) for the object named `objectName`.
    static void Send(const std::string& objectName, const std::string& method, const std::string& text);
    /// Main thread: delivers at once (what a queued message does when its frame comes).
    static void Deliver(const std::string& objectName, const std::string& method, const std::string& text);
};

}  // namespace Nimbo
