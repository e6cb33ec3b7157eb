// stringa: testo posseduto, terminato da NUL, con i contatori num e dimensione.
// Ogni copia ha il suo buffer. L'accesso [] e' sempre controllato, anche
// nelle build ottimizzate: un indice fuori dal testo ferma il processo.
#pragma once

class stringa {
public:
    char* caratteri;
    // mutable: l'accesso controllato lo riporta alla lunghezza anche quando
    // legge una stringa ricevuta in sola lettura.
    mutable int num;
    int dimensione;

    stringa();
    explicit stringa(int spazio);
    stringa(const char* testo);
    stringa(char c);
    stringa(const stringa& s);
    ~stringa();

    stringa& operator=(const stringa& s);
    stringa& operator+=(const stringa& y);
    friend stringa operator+(const stringa& x, const stringa& y);

    char* Puntatore();
    void Riserva(int n);

    char& operator[](int ind);
    int Confronta(const stringa& s, int da, int quanti);
    friend bool operator<(const stringa& a, const stringa& b);
    friend bool operator>(const stringa& a, const stringa& b);
    friend bool operator==(const stringa& a, const stringa& b);

    bool Contiene(char c) const;
    bool NonContiene(char c) const;
    double Valore(bool& resto) const;
    stringa& Sostituisci(stringa trova, stringa con);
    stringa& ImpostaLunghezza(int n);
    bool Cerca(stringa s, int* posizione = nullptr);
    void Maiuscole();
    void Minuscole();
    void Sottostringa(const stringa& s, int da, int a);
    void FinoA(const stringa& s, int da, char c);
};
