// Un errno come lo legge l'utente: i messaggi arrivano a lui in italiano, non
// nella lingua del sistema. L'unico posto in cui un errno diventa testo.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

std::string DescriviErrore(int codice);

// Il "perche'" di un nome che il programma apre e che non e' un file
// normale (una FIFO, un dispositivo, un socket): nessuna operazione sui
// file da' questo errno da sola.
constexpr int NON_FILE = EMEDIUMTYPE;

// "impossibile <cosa> <nome>: <errore>", la frase di ogni operazione fallita.
std::string Impossibile(std::string_view cosa, std::string_view nome, int codice);
