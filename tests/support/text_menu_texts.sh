# The text menu's own texts that the terminal tests wait for, in one language. Source it, then
#   text_menu_texts LANGUAGE     (de or en)
# sets menu, password_prompt, hisec, done_text, wrong_text, altered_text, too_small, file_error
# and the array working (enciphering, deciphering).
text_menu_texts() {
  case $1 in
    de) menu="Auswahl (Nummer des Menüpunkts)" password_prompt="Passwort(<Enter> für Abbruch)"
        hisec="Hochsicherheitsmodus (j/n) ?" done_text="Entschlüsselung beendet."
        wrong_text="Das eingegebene Paßwort ist falsch !"
        altered_text="Die verschlüsselte Datei ist verändert worden !"
        too_small="braucht ein Terminal von mindestens 80 x 25"
        file_error="Fehler beim Lesen oder Schreiben der Dateien !!!"
        working=(Chiffriere Dechiffriere) ;;
    en) menu="Your Choice :" password_prompt="Password (<Return> for cancel)"
        hisec="High security mode (y/n) ?" done_text="Encoding finished."
        wrong_text="The password you entered was wrong !"
        altered_text="The encoded file has been altered !"
        too_small="needs a terminal of at least 80 x 25"
        file_error="Error reading or writing the files !!!"
        working=("Encoding ..." "Decoding ...") ;;
    *) echo "unknown language $1"; exit 2 ;;
  esac
}
