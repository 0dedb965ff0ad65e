/*
 * Forwards loading text and progress as named messages through the MPI dispatcher and keeps no
 * state itself.
 */
#include "frame/SplashComandBase.h"

#include "frame/MPI.h"

namespace nl {

void SplashComandBase::SetLoadingText(const std::string& text) { MPI::Instance().DisPatch("progressLoadingTxt_Event", text); }

void SplashComandBase::SetLoadingProcess(float process) { MPI::Instance().DisPatch("progressUpdate_Event", process); }

}  // namespace nl
