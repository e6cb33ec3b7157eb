// Un errno come lo legge l'utente: i messaggi arrivano a lui in italiano, non
// nella lingua del sistema. L'unico posto in cui un errno diventa testo.
#pragma once

#include <string>
#include <string_view>

std::string DescriviErrore(int codice);

// "impossibile <cosa> <nome>: <errore>", la frase di ogni operazione fallita.
std::string Impossibile(std::string_view cosa, std::string_view nome, int codice);
