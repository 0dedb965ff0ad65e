#include "ui/CanvasMgr.h"

namespace nl {

NL_REGISTER_COMPONENT(CanvasMgr, "CanvasMgr");

}  // namespace nl
