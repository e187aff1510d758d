#pragma once
// Writing a file that may replace one the user already has: the new content goes to a temporary file in
// the target's folder and is renamed over the target only once it is complete, so a failed write leaves
// the old file as it was and never leaves a half-written one.

#include <QString>

class QImage;

// The image in the format of the target's suffix; false when it could not be written.
bool globalSaveImageReplacing(const QImage& image, const QString& strTarget);
// A copy of the source file; false when the source could not be read or the copy not written.
bool globalCopyFileReplacing(const QString& strSource, const QString& strTarget);
