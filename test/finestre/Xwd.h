// Da un'istantanea di xwd (ZPixmap TrueColor, 24 o 32 bit per pixel) a un
// QImage, senza strumenti esterni: serve al test nel server X vero.
#pragma once

#include <QByteArray>
#include <QImage>

QImage LeggiXwd(const QByteArray& dati);
