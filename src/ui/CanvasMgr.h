#pragma once
// The marker component of the game's canvas object ("ZOZCanvas"): a scene-object singleton with
// nothing of its own.

#include "frame/SingtonObjMgr.h"
#include "platform/content/ComponentRegistry.h"

namespace nl {

class CanvasMgr : public SingtonObjMgr<CanvasMgr> {};
NL_COMPONENT_ANCHOR(CanvasMgr);

}  // namespace nl
