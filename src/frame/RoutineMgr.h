#pragma once
// Per-frame listeners and routines for plain objects, run by a persistent RoutineHost.

#include <functional>
#include <utility>

#include "frame/RoutineHost.h"
#include "frame/SingtonMgr.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Routine.h"

namespace nl {

class RoutineMgr : public SingtonMgr<RoutineMgr> {
public:
    /// Adds a no-argument callback called once per frame, in the order added.
    void AddUpdateListener(const RoutineHost::Action& action);
    /// Removes the last equal callback; unknown ones are ignored.
    void RemoveUpdateListener(const RoutineHost::Action& action);

    /// Starts a routine on the host.
    RoutineHandle StartCoroutine(Routine routine);
    /// Starts the routine that `method` makes.
    RoutineHandle StartCoroutine(const std::function<Routine()>& method);
    /// Starts the routine that `method` makes from one argument.
    template <class A>
    RoutineHandle StartCoroutine(const std::function<Routine(A)>& method, A arg) {
        return StartCoroutine(method(std::move(arg)));
    }
    void StopCoroutine(RoutineHandle handle);

    /// The host component (recreated if the engine was reset).
    RoutineHost& Host();

private:
    friend class SingtonMgr<RoutineMgr>;
    RoutineMgr();
    ObjRef<RoutineHost> host_;
};

}  // namespace nl
