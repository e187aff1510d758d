#pragma once
// The program's first usage reports, made before the main window exists: the launch, the machine's
// processor and memory, the start of the run time, and the camera-group store's count reports routed to
// the analytics manager.

void globalStartAnalytics();
