// Generatore Numeri Primi: la cornice MDI con il suo menu.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <iostream>
#include <new>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QtGlobal>

#include "DApp.h"
#include "Impostazioni.h"
#include "Frasi.h"
#include "FrasiGeneratore.h"
#include "FrasiUso.h"
#include "Motore.h"
#include "Ingresso.h"
#include "Uso.h"
#include "Via.h"
#include "versione.h"

namespace {

constexpr int USCITA_ERRORE = 1;

// La cartella della voce del desktop, dentro quella personale: visibile,
// perche' i file dei primi sono il risultato, non uno stato nascosto.
constexpr const char* CARTELLA_PERSONALE = "NumeriPrimi";

std::string Aiuto() { return frasi::generatore::Aiuto(std::string("~/") + CARTELLA_PERSONALE); }

// Le opzioni di Qt (QGuiApplication, QApplication, la piattaforma xcb), con
// uno o due trattini: vanno a QApplication, non a CLI11.
struct OpzioneQt {
    std::string_view nome;
    bool valore;  // prende l'argomento seguente
};
constexpr OpzioneQt OPZIONI_QT[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowtitle", true},    {"qwindowicon", true},   {"session", true},
    {"display", true},      {"geometry", true},           {"title", true},         {"icon", true},
    {"name", true},         {"style", true},              {"stylesheet", true},    {"reverse", false},
    {"testability", false}, {"widgetcount", false},       {"nograb", false},
    {"dograb", false},
};

// L'opzione di Qt che `a` nomina; -style e -stylesheet anche con "=", come
// le legge QApplication.
const OpzioneQt* DiQt(std::string_view a) {
    if (!a.starts_with('-')) return nullptr;
    a.remove_prefix(a.starts_with("--") ? 2 : 1);
    const std::string_view nome = a.substr(0, a.find('='));
    if (nome.size() < a.size() && nome != "style" && nome != "stylesheet") return nullptr;
    for (const OpzioneQt& o : OPZIONI_QT)
        if (nome == o.nome && (o.valore || nome.size() == a.size())) return &o;
    return nullptr;
}

// argv diviso: le opzioni di Qt per QApplication, il resto per CLI11. Tutti
// e due cominciano con il nome del programma.
struct Argomenti {
    std::vector<char*> qt, nostri;
};

std::optional<int> Dividi(int argc, char** argv, Argomenti& a) {
    a.qt.push_back(argv[0]);
    a.nostri.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            a.nostri.insert(a.nostri.end(), argv + i, argv + argc);
            break;
        }
        const OpzioneQt* o = DiQt(arg);
        if (!o) {
            a.nostri.push_back(argv[i]);
            continue;
        }
        a.qt.push_back(argv[i]);
        if (!o->valore || arg.find('=') != std::string_view::npos) continue;
        if (i + 1 >= argc)
            return uso::Errore("generatore", frasi::uso::MancaIlValore(frasi::Mostrabile(std::string(arg))));
        a.qt.push_back(argv[++i]);
    }
    return std::nullopt;
}

// L'aiuto di generatore al posto di quello composto da CLI11.
class FormatoAiuto : public CLI::Formatter {
public:
    std::string make_help(const CLI::App*, std::string, CLI::AppFormatMode) const override { return Aiuto(); }
};

struct Opzioni {
    bool versione = false, personale = false, scegli = false;
    std::string cartella;
};

// Le opzioni come le legge primi: -C DIR, -CDIR, --cartella DIR, --cartella=DIR.
std::optional<int> Leggi(const std::vector<char*>& argomenti, Opzioni& o) {
    CLI::App app{"", "generatore"};
    app.formatter(std::make_shared<FormatoAiuto>());
    uso::Prepara(app);
    app.set_help_flag("-h,--help");
    app.add_option("-C,--cartella", o.cartella);
    app.add_flag("--cartella-personale", o.personale);
    app.add_flag("--scegli-cartella", o.scegli);
    app.add_flag("-V,--version", o.versione);
    if (auto uscita = uso::Leggi(app, int(argomenti.size()), argomenti.data())) return uscita;
    const bool cartella = app.count("-C") > 0;
    if (cartella && o.cartella.empty())
        return uso::Errore("generatore", frasi::uso::CARTELLA_VUOTA);
    if (int(cartella) + int(o.personale) + int(o.scegli) > 1)
        return uso::Errore("generatore", frasi::generatore::OPZIONI_INSIEME);
    return std::nullopt;
}

// HOME, o la cartella dell'utente nel sistema se HOME non e' un percorso.
std::string CartellaDiCasa() {
    const char* casa = std::getenv("HOME");
    if (casa && casa[0] == '/') return casa;
    if (const passwd* utente = ::getpwuid(::getuid()); utente && utente->pw_dir && utente->pw_dir[0] == '/')
        return utente->pw_dir;
    return "";
}

// ~/NumeriPrimi, creata se manca; mai la cartella personale stessa.
std::optional<std::string> EntraNellaCartellaPersonale() {
    const std::string casa = CartellaDiCasa();
    if (casa.empty()) return std::string(frasi::generatore::CASA_SCONOSCIUTA);
    const std::string dove = (casa.ends_with('/') ? casa : casa + "/") + CARTELLA_PERSONALE;
    if (::mkdir(dove.c_str(), 0777) != 0 && errno != EEXIST)
        return frasi::generatore::CartellaNonCreata(dove, errno);
    return ingresso::Entra(dove);
}

std::string Variabile(const char* nome) {
    const char* valore = std::getenv(nome);
    return valore ? valore : "";
}

// -platform e -display date a Qt, come le ha scritte l'utente; scritte una
// volta, prima di QApplication.
std::string schermoDalleOpzioni;

std::string SchermoDalleOpzioni(const std::vector<char*>& qt) {
    std::string testo;
    for (size_t i = 1; i < qt.size(); ++i) {
        const OpzioneQt* o = DiQt(qt[i]);  // Dividi vi ha messo solo opzioni di Qt
        std::string opzione = frasi::Mostrabile(qt[i]);
        if (o->valore && opzione.find('=') == std::string::npos) opzione += " " + frasi::Mostrabile(qt[++i]);
        if (o->nome == "platform" || o->nome == "display") testo += (testo.empty() ? "" : ", ") + opzione;
    }
    return testo;
}

// Le variabili e le opzioni con cui Qt sceglie lo schermo, quelle date.
std::string SchermoRichiesto() {
    std::string testo = schermoDalleOpzioni;
    for (const char* nome : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const std::string valore = Variabile(nome);
        if (valore.empty()) continue;
        testo += (testo.empty() ? "" : ", ") + std::string(nome) + "=" + frasi::Mostrabile(valore);
    }
    return testo;
}

// Mentre QApplication cerca lo schermo i messaggi di Qt restano qui: se non
// lo trova, qFatal abortirebbe con un testo inglese e il codice 134.
struct Trattenuto {
    QtMsgType tipo;
    const char* file;  // letterali e nomi di categorie statiche: durano
    int riga;
    const char* funzione;
    const char* categoria;
    QString testo;
};
std::mutex lucchettoTrattenuti;
std::vector<Trattenuto> trattenuti;

// Perche' Qt si ferma: un plugin della piattaforma che manca non e' colpa
// dello schermo, e si rimedia installando un pacchetto.
std::string PercheNessunoSchermo(const std::string& fatale) {
    std::string tutto;
    {
        std::lock_guard blocco(lucchettoTrattenuti);
        for (const Trattenuto& t : trattenuti) tutto += t.testo.toStdString() + "\n";
    }
    tutto += fatale;
    // Il testo dopo `prima`, fino a `fine`.
    const auto dopo = [&tutto](const std::string& prima, char fine) -> std::optional<std::string> {
        const size_t i = tutto.find(prima);
        if (i == std::string::npos) return std::nullopt;
        const size_t da = i + prima.size();
        return tutto.substr(da, tutto.find(fine, da) - da);
    };
    if (const auto plugin = dopo("Could not find the Qt platform plugin \"", '"')) {
        auto presenti = dopo("Available platform plugins are: ", '\n');
        if (presenti && presenti->ends_with('.')) presenti->pop_back();
        return frasi::generatore::PluginMancante(*plugin, presenti);
    }
    return frasi::generatore::SchermoNonSiApre(SchermoRichiesto());
}

void Trattieni(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo) {
    if (tipo == QtFatalMsg) {
        std::fputs(PercheNessunoSchermo(testo.toStdString()).c_str(), stderr);
        std::_Exit(USCITA_ERRORE);
    }
    std::lock_guard blocco(lucchettoTrattenuti);
    trattenuti.push_back(
        {tipo, contesto.file, contesto.line, contesto.function, contesto.category, testo});
}

void Rilascia(QtMessageHandler precedente) {
    qInstallMessageHandler(precedente);
    std::lock_guard blocco(lucchettoTrattenuti);
    for (const Trattenuto& t : trattenuti)
        precedente(t.tipo, QMessageLogContext(t.file, t.riga, t.funzione, t.categoria), t.testo);
    trattenuti.clear();
}

}  // namespace

int Principale(int argc, char** argv) {
    // Aiuto, versione, errori d'uso e la cartella prima di QApplication:
    // funzionano anche senza schermo. Le opzioni di Qt restano a lui.
    Argomenti a;
    if (auto uscita = Dividi(argc, argv, a)) return *uscita;
    Opzioni o;
    if (auto uscita = Leggi(a.nostri, o)) return *uscita;
    if (o.versione) {
        std::cout << "generatore " << VERSIONE << '\n';
        return 0;
    }
    if (auto rifiuto = via::DaAmbiente()) {
        std::cerr << "generatore: " << *rifiuto << ".\n";
        return uso::USCITA;
    }
    if (!o.cartella.empty()) {
        if (auto errore = ingresso::Entra(o.cartella)) {
            std::cerr << "generatore: " << *errore << '\n';
            return USCITA_ERRORE;
        }
    }
    // Dal desktop nessuno legge stderr: l'errore lo dice anche una finestra.
    std::optional<std::string> erroreCartella;
    if (o.personale) {
        erroreCartella = EntraNellaCartellaPersonale();
        if (erroreCartella) std::cerr << "generatore: " << *erroreCartella << '\n';
    }
    schermoDalleOpzioni = SchermoDalleOpzioni(a.qt);
    if (SchermoRichiesto().empty()) {
        std::cerr << frasi::generatore::SenzaSchermo();
        return USCITA_ERRORE;
    }

    // Cosi' il desktop lega la finestra alla voce generatore.desktop e alla
    // sua icona.
    QGuiApplication::setDesktopFileName(QStringLiteral("generatore"));
    int codice;
    {
        const QtMessageHandler precedente = qInstallMessageHandler(Trattieni);
        int argcQt = int(a.qt.size());
        a.qt.push_back(nullptr);
        DApp app(argcQt, a.qt.data());
        Rilascia(precedente);
        // Quel che Qt non ha preso non e' suo: -display su Wayland, per esempio.
        if (argcQt > 1) {
            return uso::Errore("generatore", frasi::uso::NonPrevisti({a.qt.begin() + 1, a.qt.begin() + argcQt}));
        }
        if (o.scegli) {
            const QString scelta = QFileDialog::getExistingDirectory(
                nullptr, QString::fromUtf8(frasi::generatore::SCEGLI_CARTELLA),
                impostazioni::UltimaCartella(QString::fromStdString(CartellaDiCasa())));
            if (scelta.isEmpty()) return 0;  // l'utente ha rinunciato
            erroreCartella = ingresso::Entra(scelta.toStdString());
            if (!erroreCartella) impostazioni::RicordaCartella(scelta);
            if (erroreCartella) std::cerr << "generatore: " << *erroreCartella << '\n';
        }
        if (erroreCartella) {
            QString testo = QString::fromStdString(*erroreCartella);
            testo[0] = testo[0].toUpper();
            QMessageBox scatola(QMessageBox::Critical, QStringLiteral("GENERATORE NUMERI PRIMI"), testo,
                                QMessageBox::Ok);
            scatola.setTextFormat(Qt::PlainText);
            scatola.exec();
            return USCITA_ERRORE;
        }
        // I temporanei di processi interrotti nella cartella dove lavorera'.
        esame::PulisciCartella();
        codice = app.Esegui();
    }
    // Le corse ancora in calcolo finiscono con il processo: niente
    // distruttori statici che girino mentre loro lavorano.
    std::cout.flush();
    std::fflush(nullptr);
    std::quick_exit(codice);
}

int main(int argc, char** argv) {
    // Oltre ulimit -f una scrittura fallisce con EFBIG e la corsa lo dice,
    // invece di chiudere la finestra in silenzio.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Principale(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "generatore: " << frasi::generatore::MEMORIA_ESAURITA << '\n';
        return USCITA_ERRORE;
    }
}
