// Le icone del desktop dall'icona XPM della finestra, per il tema hicolor:
// PNG di piu' misure e un SVG con un rettangolo per ogni tratto di pixel
// dello stesso colore, nitido a ogni ingrandimento.
// Uso: icone ICONA.xpm CARTELLA NOME
#include <cstdio>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

namespace {

bool ScriviSvg(const QImage& icona, const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream svg(&file);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << icona.width() << "\" height=\""
        << icona.height() << "\" viewBox=\"0 0 " << icona.width() << ' ' << icona.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < icona.height(); ++y) {
        for (int x = 0; x < icona.width();) {
            const QRgb colore = icona.pixel(x, y);
            int fine = x + 1;
            while (fine < icona.width() && icona.pixel(fine, y) == colore) ++fine;
            if (qAlpha(colore) != 0)
                svg << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << fine - x
                    << "\" height=\"1\" fill=\"" << QColor(colore).name() << "\"/>\n";
            x = fine;
        }
    }
    svg << "</svg>\n";
    svg.flush();
    return file.error() == QFileDevice::NoError;
}

// Prima un multiplo intero del disegno, a pixel netti, poi giu' alla misura
// sfumando: un ingrandimento diretto a 48 darebbe pixel di larghezze diverse.
QImage Misura(const QImage& icona, int lato) {
    const int multiplo = (lato + icona.width() - 1) / icona.width() * icona.width();
    const QImage netta =
        icona.scaled(multiplo, multiplo, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (multiplo == lato) return netta;
    return netta.scaled(lato, lato, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: icone ICONA.xpm CARTELLA NOME\n");
        return 2;
    }
    const QImage icona =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    const QDir cartella(QString::fromLocal8Bit(argv[2]));
    const QString nome = QString::fromLocal8Bit(argv[3]);
    if (icona.isNull()) {
        std::fprintf(stderr, "icone: %s non si legge\n", argv[1]);
        return 1;
    }
    for (const int lato : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString sotto = QString("%1x%1/apps").arg(lato);
        if (!cartella.mkpath(sotto) ||
            !Misura(icona, lato).save(cartella.filePath(sotto + "/" + nome + ".png"), "PNG")) {
            std::fprintf(stderr, "icone: non scrivo %s\n", qPrintable(cartella.filePath(sotto)));
            return 1;
        }
    }
    if (!cartella.mkpath("scalable/apps") ||
        !ScriviSvg(icona, cartella.filePath("scalable/apps/" + nome + ".svg"))) {
        std::fprintf(stderr, "icone: non scrivo l'SVG\n");
        return 1;
    }
    return 0;
}
