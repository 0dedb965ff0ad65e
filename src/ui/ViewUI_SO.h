#pragma once
// A view's data asset: an identifier and nothing else.

namespace nl {

struct ViewUI_SO {
    int GUID = 0;
};

}  // namespace nl
