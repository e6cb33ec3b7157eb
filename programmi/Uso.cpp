#include "Uso.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string_view>

#include "Frasi.h"
#include "FrasiUso.h"

namespace uso {
namespace {

// Il nome di un'opzione per i messaggi: "-n/--corse" o "--lacune".
std::string Nome(const CLI::Option* o) {
    std::string n;
    for (const std::string& s : o->get_snames()) n += "-" + s + "/";
    return n + "--" + o->get_lnames().front();
}

std::string SenzaValore(const CLI::Option* o, const std::string& valore) {
    return frasi::uso::SenzaValore(Nome(o), valore);
}

// "Could not convert: --lacune = x": CLI11 prova a leggere come vero o
// falso il valore dato a un'opzione che non ne prende.
std::optional<std::string> ValoreAUnaBandiera(const CLI::App& app, const CLI::ParseError& e) {
    if (!dynamic_cast<const CLI::ConversionError*>(&e)) return std::nullopt;
    const std::string testo = e.what();
    const size_t due = testo.find(": "), uguale = testo.find(" = ");
    if (due == std::string::npos || uguale == std::string::npos || uguale < due) return std::nullopt;
    const CLI::Option* o = app.get_option_no_throw(testo.substr(due + 2, uguale - due - 2));
    if (!o || o->get_expected_min() != 0) return std::nullopt;
    return SenzaValore(o, testo.substr(uguale + 3));
}

// Quante volte l'opzione lunga `nome` compare fra gli argomenti: CLI11
// mette insieme i valori di tutte, e "--conta 1 2 3" sembrerebbe data due volte.
int Volte(int argc, const char* const* argv, const std::string& nome) {
    int volte = 0;
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i)
        volte += std::string_view(argv[i]) == nome || std::string_view(argv[i]).starts_with(nome + "=");
    return volte;
}

// Quel che CLI11 lascia passare e non va: un'opzione data due volte, un
// valore a un'opzione che non ne prende.
std::optional<std::string> Controlla(const CLI::App& app, int argc, const char* const* argv) {
    for (const CLI::Option* o : app.get_options()) {
        const bool due = o->get_expected_min() == 2;
        if (due ? Volte(argc, argv, "--" + o->get_lnames().front()) > 1 : o->count() > 1)
            return frasi::uso::DataPiuVolte(Nome(o));
        if (o->get_expected_min() == 0 && o->count() == 1 && o->results().front() != "true")
            return SenzaValore(o, o->results().front());
    }
    return std::nullopt;
}

// Il perche' di un errore di CLI11, in italiano.
std::string Perche(const CLI::App& app, const CLI::ParseError& e) {
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        return frasi::uso::NonPrevisti(app.remaining());
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // "--corse: 1 required N missing": il nome e' prima dei due punti.
        const std::string testo = e.what();
        const CLI::Option* o = app.get_option_no_throw(testo.substr(0, testo.find(':')));
        if (o && o->get_expected_min() == 2) return frasi::uso::MancanoAeB(Nome(o));
        return frasi::uso::MancaIlValore(o ? Nome(o) : frasi::Mostrabile(testo.substr(0, testo.find(':'))));
    }
    if (auto errore = ValoreAUnaBandiera(app, e)) return *errore;
    // Il testo di CLI11 ripete gli argomenti com'erano.
    return frasi::uso::NonValide(e.what());
}

}  // namespace

int Errore(const std::string& programma, const std::string& messaggio) {
    std::cerr << frasi::uso::Errore(programma, messaggio);
    return USCITA;
}

void Prepara(CLI::App& app) { app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll); }

std::optional<int> Leggi(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Errore(app.get_name(), Perche(app, e));
    }
    if (auto errore = Controlla(app, argc, argv)) return Errore(app.get_name(), *errore);
    return std::nullopt;
}

}  // namespace uso
