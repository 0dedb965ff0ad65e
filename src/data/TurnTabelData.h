#pragma once
// A wheel-of-fortune record kept beside the saved records; it is not saved and nothing uses it.

namespace nl {

struct TurnTabelData {
    int rotateNum = 2;    ///< spins left
    int getClickNum = 0;  ///< spins taken
};

}  // namespace nl
