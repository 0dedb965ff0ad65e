/*
 * Carries messages from any thread to a scene object: Send queues them, and Deliver finds the
 * receiver on the main thread and hands over method and text.
 */
#include "sdk/google/HostMessages.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace Nimbo {

void HostMessages::Send(const std::string& objectName, const std::string& method, const std::string& text) {
    // The strings are captured by value because the caller's may be gone when the queue runs.
    nl::MainThreadQueue::Post([objectName, method, text] { Deliver(objectName, method, text); });
}

void HostMessages::Deliver(const std::string& objectName, const std::string& method, const std::string& text) {
    // Looked up at delivery, so the object may be created after Send.
    nl::GameObject* target = nl::GameObject::Find(objectName);
    HostMessageReceiver* receiver = target ? target->GetComponent<HostMessageReceiver>() : nullptr;
    if (!receiver) {
        nl::Log::Warning("host message " + method + " dropped: no object '" + objectName + "' receives host messages");
        return;
    }
    if (!receiver->ReceiveHostMessage(method, text))
        nl::Log::Warning("host message " + method + " dropped: '" + objectName + "' has no such method");
}

}  // namespace Nimbo
