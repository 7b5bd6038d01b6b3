#pragma once

// The builders of the tool and test scenes, registered by ToolScenes.cpp.

namespace sv {

void BuildTestWindowsScene();
void BuildTestLeagueScene();
void BuildRaceProbesScene();
void BuildCarPicturesScene();
void BuildWheelPicturesScene();
void BuildBackendScene();
void BuildTestPendingPrizeScene();
void BuildTestLoaderScene();
void BuildTestGraphicsScene();
void BuildTestGaragePostProScene();
void BuildTestDownloadScene();
void BuildTestLoaderBScene();
void BuildTestLoaderCAdditiveScene();

}  // namespace sv
