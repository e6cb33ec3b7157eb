# Per gli script che guidano generatore in un server X con xdotool (il test
# in Xvfb e scripts/schermata.sh): da includere con source.

# Aspetta che il comando riesca, al piu' $1 secondi: il limite e' largo e
# serve solo a non restare appesi.
attendi() {
    local secondi=$1
    shift
    local fine=$((SECONDS + secondi))
    until "$@"; do
        ((SECONDS > fine)) && return 1
        sleep 0.2
    done
}

tasti() {
    xdotool key --delay 150 "$@"
    sleep 0.5
}

# La cornice visibile di generatore, in $finestra.
trovata() {
    finestra=$(xdotool search --onlyvisible --name '^GENERATORE NUMERI PRIMI$' 2>/dev/null | head -n 1)
    [[ -n "$finestra" ]]
}
