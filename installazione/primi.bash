# Completamento di bash per primi.

_primi() {
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        -C | --cartella)
            _filedir -d
            return
            ;;
        --ricalcola)
            # Gli intervalli rivendicati rimasti senza file, nella cartella
            # che la riga sceglie con -C; i primi 200, per non attendere.
            local i cartella=
            for ((i = 1; i < cword; i++)); do
                case ${words[i]} in
                    -C | --cartella) cartella=${words[i + 1]} ;;
                    --cartella=*) cartella=${words[i]#--cartella=} ;;
                esac
            done
            [[ $cartella ]] && __expand_tilde_by_ref cartella
            # --lacune da' un tratto per riga, INIZIO o PRIMO-ULTIMO; i
            # conti di bash, a 64 bit, restano esatti fino in cima.
            local primo ultimo k n=0 lacune=
            while IFS=- read -r primo ultimo && ((n < 200)); do
                for ((k = primo; k <= ${ultimo:-$primo} && n < 200; k += 1000000, n++)); do
                    lacune+=" $k"
                done
            done < <("${words[0]}" ${cartella:+-C "$cartella"} --lacune 2>/dev/null)
            COMPREPLY=($(compgen -W "$lacune" -- "$cur"))
            return
            ;;
        -n | --corse | -j | --insieme | --da | --elenca | --conta)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-n --corse -j --insieme -C --cartella -q
            --silenzioso -v --dettagli -V --version -h --help --lacune
            --verifica --ripara --ricalcola --da --stato --elenca --conta' -- "$cur"))
    fi
} &&
    complete -F _primi primi

# ex: filetype=sh
