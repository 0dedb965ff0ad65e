#include "race/DistanceCounter.h"

namespace nl {

std::string DistanceCounter::Ordinal(int rank) {
    switch (rank) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(rank) + "th";
    }
}

void DistanceCounter::Redraw() { text = Ordinal(rank); }

}  // namespace nl
