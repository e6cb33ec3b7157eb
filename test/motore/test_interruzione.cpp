// Le interruzioni di corrente, simulate. Si registrano le chiamate di
// alcune corse (chi scrive che cosa, chi da' quale nome, che cosa va sul
// disco) e se ne ricavano gli stati che un'interruzione in un istante
// qualunque puo' lasciare: dati non portati sul disco persi in tutto o in
// parte, nomi dati dopo l'ultima sincronia della cartella tornati indietro.
// Su ognuno: lo stato resta leggibile, nessun file sbagliato passa per
// giusto, e la riparazione rifa' tutto.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Esame.h"
#include "AiutiCorsa.h"
#include "Controllo.h"
#include "Motore.h"
#include "FileAtomico.h"
#include "Temporaneo.h"
#include "Interposte.h"
#include "NumeriPrimi.h"
#include "Stato.h"

namespace {

namespace fs = std::filesystem;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

// Un nome che l'utente vede e di cui si fida: non i temporanei, i blocchi e
// gli altri file nascosti.
bool Pubblico(const std::string& nome) { return !nome.empty() && nome[0] != '.'; }

// Le chiamate di un processo come le vede il disco.
class Registro {
public:
    struct Versione {
        size_t evento;  // quanti eventi c'erano quando e' stata scritta
        std::string contenuto;
    };
    struct Inode {
        std::vector<Versione> versioni;
        std::vector<size_t> sincronie;  // gli eventi dopo cui i dati sono sul disco
    };
    struct Evento {
        enum Tipo { Nome, Sposta, Scambia, Togli, SincroniaCartella, SincroniaDati } tipo;
        std::string nome, altro;  // Nome: nome <- inode; Sposta: altro -> nome; Scambia
        int inode = -1;
    };

    std::vector<Inode> inode;
    std::vector<Evento> eventi;
    std::vector<std::string> violazioni;

    void Osserva(const interposte::Chiamata& c, long r) {
        std::lock_guard chiave(lucchetto);
        const std::string f = c.funzione;
        if (f == "open") {
            Apri(c, int(r));
        } else if (f == "write" || f == "ftruncate") {
            const auto d = fd.find(c.fd);
            if (d == fd.end() || d->second.inode < 0) return;
            for (const auto& [nome, i] : nomi)
                if (i == d->second.inode && Pubblico(nome)) violazioni.push_back("scritto " + nome + " sotto il suo nome");
            Inode& in = inode[size_t(d->second.inode)];
            std::string t = in.versioni.empty() ? "" : in.versioni.back().contenuto;
            if (f == "write") {
                const size_t da = d->second.posizione;
                if (t.size() < da + size_t(r)) t.resize(da + size_t(r));
                t.replace(da, size_t(r), static_cast<const char*>(c.dati), size_t(r));
                d->second.posizione += size_t(r);
            } else {
                t.resize(size_t(c.quanti));
            }
            in.versioni.push_back({eventi.size(), t});
        } else if (f == "fsync" || f == "fdatasync") {
            const auto d = fd.find(c.fd);
            if (d == fd.end()) return;
            if (d->second.inode == CARTELLA) {
                eventi.push_back({Evento::SincroniaCartella, "", "", -1});
            } else {
                inode[size_t(d->second.inode)].sincronie.push_back(eventi.size());
                eventi.push_back({Evento::SincroniaDati, "", "", d->second.inode});
            }
        } else if (f == "link") {
            const auto da = nomi.find(c.da);
            if (da == nomi.end()) return;
            nomi[c.percorso] = da->second;
            eventi.push_back({Evento::Nome, c.percorso, "", da->second});
        } else if (f == "rename" || f == "renameat2") {
            const auto da = nomi.find(c.da);
            if (da == nomi.end()) return;
            if (f == "renameat2" && (c.opzioni & RENAME_EXCHANGE)) {
                std::swap(nomi[c.da], nomi[c.percorso]);
                eventi.push_back({Evento::Scambia, c.percorso, c.da, -1});
            } else {
                const int i = da->second;
                nomi.erase(da);
                nomi[c.percorso] = i;
                eventi.push_back({Evento::Sposta, c.percorso, c.da, -1});
            }
        } else if (f == "unlink") {
            nomi.erase(c.percorso);
            eventi.push_back({Evento::Togli, c.percorso, "", -1});
        }
    }

    // I nomi della cartella dopo i primi `quanti` eventi.
    std::map<std::string, int> Nomi(size_t quanti) const {
        std::map<std::string, int> n;
        for (size_t e = 0; e < quanti; ++e) {
            const Evento& ev = eventi[e];
            switch (ev.tipo) {
                case Evento::Nome: n[ev.nome] = ev.inode; break;
                case Evento::Sposta: {
                    const int i = n.at(ev.altro);
                    n.erase(ev.altro);
                    n[ev.nome] = i;
                    break;
                }
                case Evento::Scambia: std::swap(n.at(ev.nome), n.at(ev.altro)); break;
                case Evento::Togli: n.erase(ev.nome); break;
                default: break;
            }
        }
        return n;
    }

private:
    static constexpr int CARTELLA = -2;
    struct Aperto {
        int inode;
        size_t posizione;
    };

    void Apri(const interposte::Chiamata& c, int r) {
        const std::string nome = c.percorso;
        if ((c.opzioni & O_DIRECTORY) || nome == ".") {
            fd[r] = {CARTELLA, 0};
            return;
        }
        // Si registra da una cartella vuota: un nome mai visto e' un file nuovo.
        auto n = nomi.find(nome);
        if (n == nomi.end()) {
            inode.push_back({});
            n = nomi.emplace(nome, int(inode.size()) - 1).first;
            eventi.push_back({Evento::Nome, nome, "", n->second});
        }
        fd[r] = {n->second, 0};
    }

    std::mutex lucchetto;
    std::map<int, Aperto> fd;
    std::map<std::string, int> nomi;
};

// Che cosa resta dei dati non ancora sul disco.
enum class Resto { Tutto, Niente, Meta, Zeri };

// Il contenuto di un inode dopo un'interruzione subito dopo `taglio` eventi.
std::string Contenuto(const Registro::Inode& in, size_t taglio, Resto resto) {
    std::string ultimo, duraturo;
    size_t sincronia = 0;
    bool sincronizzato = false;
    for (size_t s : in.sincronie)
        if (s < taglio) sincronia = s, sincronizzato = true;
    for (const auto& v : in.versioni) {
        if (v.evento >= taglio) break;
        ultimo = v.contenuto;
        if (sincronizzato && v.evento <= sincronia) duraturo = v.contenuto;
    }
    if (ultimo == duraturo) return ultimo;
    const size_t meta = ultimo.size() / 2;
    switch (resto) {
        case Resto::Tutto: return ultimo;
        case Resto::Niente: return duraturo;
        case Resto::Meta:  // la prima meta' nuova, il resto com'era
            return ultimo.substr(0, meta) + (duraturo.size() > meta ? duraturo.substr(meta) : "");
        case Resto::Zeri:  // blocchi mai scritti: zeri, solo dove prima non c'era nulla
            if (!duraturo.empty()) return ultimo;
            std::fill(ultimo.begin() + std::ptrdiff_t(ultimo.size() / 3), ultimo.end(), '\0');
            return ultimo;
    }
    return ultimo;
}

// La cartella dopo un'interruzione subito dopo `taglio` eventi, con i nomi
// fino all'evento `nomi` (non prima dell'ultima sincronia della cartella).
std::map<std::string, std::string> Dopo(const Registro& r, size_t taglio, size_t nomi, Resto resto) {
    std::map<std::string, std::string> cartella;
    for (const auto& [nome, i] : r.Nomi(nomi)) cartella[nome] = Contenuto(r.inode[size_t(i)], taglio, resto);
    return cartella;
}

const std::string& Giusto(int64_t inizio) {
    static std::map<int64_t, std::string> cache;
    auto& t = cache[inizio];
    if (t.empty()) t = atteso::File(uint64_t(inizio));
    return t;
}

bool Esatto(const std::string& nome, const std::string& testo) {
    return testo == Giusto(std::stoll(nome.substr(11)));
}

// Tutto quel che si chiede a uno stato lasciato da un'interruzione.
void Controlla(const std::map<std::string, std::string>& stato, const std::string& descrizione) {
    SCOPED_TRACE(descrizione);
    riferimento::CartellaTemporanea cartella;
    for (const auto& [nome, testo] : stato) ScriviFile(nome, testo);

    // Lo stato si legge sempre: dati e nome arrivano sul disco in ordine.
    const stato::Lettura l = stato::Leggi();
    ASSERT_TRUE(l.tipo == stato::Tipo::Assente || l.tipo == stato::Tipo::Valore)
        << "ultimo.txt: \"" << atteso::Visibile(stato.count("ultimo.txt") ? stato.at("ultimo.txt") : "") << "\"";

    // --lacune trova ogni file che non e' giusto fra i rivendicati e i presenti.
    const esame::Inventario c = *esameinterno::Scorri(l.valore).inventario;
    std::set<int64_t> attese, trovate;
    for (int64_t k = 0; k < c.rivendicati; ++k) {
        const std::string nome = atteso::Nome(uint64_t(intervalli::Inizio(k)));
        if (!stato.count(nome) || !Esatto(nome, stato.at(nome))) attese.insert(k);
    }
    for (int64_t k : c.presenti) {
        const std::string nome = atteso::Nome(uint64_t(intervalli::Inizio(k)));
        if (!Esatto(nome, stato.at(nome))) attese.insert(k);
    }
    esame::Lacune(
        c,
        [&](esame::Lacuna t) {
            for (int64_t k = t.primo; k <= t.ultimo; ++k) trovate.insert(k);
            return true;
        },
        [](int64_t, controllo::Difetto) {});
    EXPECT_EQ(trovate, attese);

    // --ripara rifa' tutto; poi le corse vanno avanti senza raddoppiare nulla.
    fileatomico::PulisciTemporanei();
    esame::Percorri(
        c,
        [](int64_t primo, int64_t ultimo) {
            for (int64_t k = primo; k <= ultimo; ++k) {
                int e = 0;
                EXPECT_NE(esame::Verifica(k, true, e), controllo::Difetto::Nessuno);
            }
            return true;
        },
        [&](int64_t k) {
            int e = 0;
            const bool giusto = esame::Verifica(k, true, e) == controllo::Difetto::Nessuno;
            EXPECT_EQ(giusto, !attese.count(k)) << k;
            return true;
        });
    NumeriPrimi().Esegui();
    EXPECT_TRUE(aiuti::Lacune().empty());
    for (const auto& nome : atteso::FileVisibili())
        if (nome != "ultimo.txt") {
            EXPECT_TRUE(Esatto(nome, LeggiFile(nome))) << nome;
        }
}

TEST(Interruzione, OgniIstanteOgniPerditaDiDati) {
    Registro registro;
    {
        riferimento::CartellaTemporanea cartella;  // vuota: ogni file nasce qui
        interposte::Con regola([](const interposte::Chiamata&) { return 0; },
                               [&registro](const interposte::Chiamata& c, long r) { registro.Osserva(c, r); });
        for (int i = 0; i < 4; ++i) NumeriPrimi().Esegui();
        fs::remove("ultimo.txt");  // perso a mano: la corsa rifa' i primi base uguali
        NumeriPrimi().Esegui();
    }
    EXPECT_TRUE(registro.violazioni.empty()) << registro.violazioni.front();
    int stati = 0;
    std::set<size_t> visti;  // tanti istanti lasciano la stessa cartella
    size_t ultimaSincronia = 0;  // i nomi fino a qui sono sul disco
    for (size_t taglio = 0; taglio <= registro.eventi.size(); ++taglio) {
        if (taglio > 0 && registro.eventi[taglio - 1].tipo == Registro::Evento::SincroniaCartella)
            ultimaSincronia = taglio;
        for (size_t nomi : {ultimaSincronia, (ultimaSincronia + taglio) / 2, taglio}) {
            for (Resto resto : {Resto::Tutto, Resto::Niente, Resto::Meta, Resto::Zeri}) {
                const auto cartella = Dopo(registro, taglio, nomi, resto);
                std::string impronta;
                for (const auto& [nome, testo] : cartella)
                    impronta += nome + '\0' + std::to_string(std::hash<std::string>{}(testo)) + '\0';
                if (!visti.insert(std::hash<std::string>{}(impronta)).second) continue;
                Controlla(cartella, "taglio " + std::to_string(taglio) + ", nomi " + std::to_string(nomi) +
                                        ", resto " + std::to_string(int(resto)));
                ++stati;
                if (HasFatalFailure()) return;
            }
        }
    }
    RecordProperty("stati", stati);
}

}  // namespace
