/*
 * Forwards listeners and routines to one RoutineHost, created with the manager and checked on
 * every access through Host().
 */
#include "frame/RoutineMgr.h"

#include "platform/core/GameObject.h"

namespace nl {

RoutineMgr::RoutineMgr() { Host(); }

RoutineHost& RoutineMgr::Host() {
    // The reference reads null once the host is destroyed. A new host starts with an empty list;
    // earlier listeners are not carried over.
    if (!host_) host_ = ObjRef<RoutineHost>(GameObject::Create("RoutineHost")->AddComponent<RoutineHost>());
    return *host_;
}

void RoutineMgr::AddUpdateListener(const RoutineHost::Action& action) { Host().Add(action); }

void RoutineMgr::RemoveUpdateListener(const RoutineHost::Action& action) { Host().Remove(action); }

RoutineHandle RoutineMgr::StartCoroutine(Routine routine) { return Host().StartCoroutine(std::move(routine)); }

RoutineHandle RoutineMgr::StartCoroutine(const std::function<Routine()>& method) { return StartCoroutine(method()); }

void RoutineMgr::StopCoroutine(RoutineHandle handle) { Host().StopCoroutine(handle); }

}  // namespace nl
