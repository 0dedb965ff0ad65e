#pragma once
// Marks a copy made by an object pool, so it can find its way back.

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class ObjectsPool;

/// Added by ObjectsPool to every copy it makes.
class PooledObject : public Component {
public:
    /// The pool that made this copy.
    ObjRef<ObjectsPool> Pool;
};

}  // namespace nl
