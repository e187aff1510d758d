#pragma once
// Pictures of the client's own resources that its first window paints, decoded on a worker thread while
// the GUI thread builds that window: a large picture (the sign-in page's background) takes a good part of
// the window's build to decode.

#include <QImage>
#include <QString>

// Begins decoding the picture at strPath on a worker thread, unless its decoding has begun and has not been
// taken yet. GUI thread.
void globalDecodePictureAhead(const QString& strPath);
// The picture at strPath: the one decoded ahead (waited for while its decoding runs), handed out once, or
// decoded now when no decoding was begun; a null image when there is no such picture. GUI thread.
QImage globalTakePicture(const QString& strPath);
