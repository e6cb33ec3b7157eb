// Un'etichetta della barra di stato che non inganna: se il testo non ci sta
// accorcia nel mezzo il nome della cartella, poi toglie parole intere dalla
// fine, sempre con un "…" visibile; il testo intero resta nel suggerimento
// e si copia dal menu contestuale.
#pragma once

#include <string>

#include <QLabel>
#include <QString>

class QFontMetrics;

// `intero` come ci sta in `larghezza`: com'e', o con `cartella` (se c'e')
// accorciata nel mezzo, o tagliato a uno spazio con "…". Mai a meta' di un
// numero o di un nome di file.
QString Accorcia(const QString& intero, const QString& cartella, const QFontMetrics& metrica, int larghezza);

class EtichettaBarra : public QLabel {
public:
    explicit EtichettaBarra(const char* nome);

    // Il testo intero; `cartella`, se vi compare, e' la parte da accorciare.
    void Imposta(const std::string& testo, const std::string& cartella = {});
    // Un comando da copiare a parte, o vuoto.
    void ImpostaComando(const std::string& comando);

    // Quel che l'etichetta disegna ora.
    const QString& Mostrato() const { return mostrato; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Ricalcola();

    QString cartella;
    QString mostrato;
    QString comando;
    QAction* copiaComando;
};
