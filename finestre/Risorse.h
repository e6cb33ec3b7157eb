// Le risorse del programma: gli id dei comandi, il menu 1 e l'icona 2.
#pragma once

#include <span>

#include <QString>

constexpr int CM_NUOVOINTERVALLO1 = 101;
constexpr int CM_ESCI = 103;
constexpr int CM_NUOVOINTERVALLO2 = 104;
constexpr int CM_NUOVOINTERVALLO3 = 105;
constexpr int CM_AVANZAMENTO = 106;
constexpr int CM_AIUTO = 201;
constexpr int CM_ABOUT = 202;

constexpr int RISORSA_MENU = 1;
constexpr int RISORSA_ICONA = 2;

// Una voce del menu; testo nullo e id 0 per un separatore.
struct VoceMenu {
    const char* popup;
    const char* testo;
    int id;
    const char* nome;
};

// Le voci del menu `risorsa` in ordine; vuoto se non esiste.
std::span<const VoceMenu> Menu(int risorsa);

// Il percorso nelle risorse Qt dell'icona `risorsa`; vuoto se non esiste.
QString Icona(int risorsa);
