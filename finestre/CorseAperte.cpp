// Le corse aperte sotto un lucchetto solo: un intervallo si prende o non si
// prende, mai a meta' di una chiusura.
#include "CorseAperte.h"

#include <algorithm>
#include <utility>

#include "RegistroAvanzamento.h"

int CorseAperte::Nuovo() {
    std::lock_guard blocco(lucchetto);
    return prossimo++;
}

bool CorseAperte::Prendi(int posto, int64_t inizio) {
    std::lock_guard blocco(lucchetto);
    if (chiuse) return false;
    presi[posto] = inizio;
    return true;
}

void CorseAperte::Lascia(int posto) {
    std::lock_guard blocco(lucchetto);
    presi.erase(posto);
}

void CorseAperte::Chiudi() {
    std::lock_guard blocco(lucchetto);
    chiuse = true;
}

bool CorseAperte::Chiuse() const {
    std::lock_guard blocco(lucchetto);
    return chiuse;
}

std::vector<int64_t> CorseAperte::InCorso() const {
    std::vector<int64_t> inizi;
    {
        std::lock_guard blocco(lucchetto);
        for (const auto& [posto, inizio] : presi) inizi.push_back(inizio);
    }
    std::sort(inizi.begin(), inizi.end());
    return inizi;
}

CorsaDellaCornice::CorsaDellaCornice(std::shared_ptr<RegistroAvanzamento> registro,
                                     std::shared_ptr<CorseAperte> aperte)
    : registro(std::move(registro)), aperte(std::move(aperte)), posto(this->aperte->Nuovo()) {}

bool CorsaDellaCornice::ConcedeIntervallo(int, numeroGrande inizioIntervallo) {
    return aperte->Prendi(posto, inizioIntervallo.Intero64());
}

void CorsaDellaCornice::ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                                           numeroGrande fineIntervallo, numeroGrande avanzamento) {
    registro->ImpostaAvanzamento(numeroIntervallo, inizioIntervallo, fineIntervallo, avanzamento);
}

// Prima il posto, poi l'avviso: la cornice che lo riceve vede gia' la corsa finita.
void CorsaDellaCornice::FineEsecuzione(const FineCorsa& fine) {
    aperte->Lascia(posto);
    registro->FineEsecuzione(fine);
}
