// stdout di primi: un buffer sopra il descrittore 1 che ricorda il perche'
// della prima scrittura fallita. Con quello di stdio l'errno arriva a chi
// controlla dopo altre chiamate di sistema, o non arriva affatto.
#pragma once

namespace primi {

// Da chiamare una volta, prima di ogni scrittura su std::cout.
void PreparaStdout();

// L'errno della prima scrittura fallita su std::cout, 0 se nessuna.
int ErroreStdout();

// Chi legge stdout o stderr ha chiuso la pipe (head, less chiuso): primi
// finisce come i comandi di sistema, ucciso da SIGPIPE, senza dire nulla.
bool PipeChiusa();
[[noreturn]] void FinisciPerLaPipe();

// Il processo finisce come avrebbe fatto `segnale`, con l'azione predefinita.
[[noreturn]] void FinisciPerSegnale(int segnale);

}  // namespace primi
