# Shared by the tests that start the real Korvane under a window manager. Sourced after
# `program`, `source_dir` and `folder` are set, `korvane_program_folder PORT` makes the program
# folder $folder/run of the demo's data file, description, motor command file and the English
# language file, with the settings file of an earlier start of this build (the build date it
# compares with) naming the demo's description and proposing port PORT (0: off line). A caller
# adds sections of its own to "$run/Korvane.ini".
korvane_program_folder() {
    local port=$1 build_date key
    run="$folder/run"
    mkdir -p "$run/Daten"
    cp "$source_dir/demo-korvane/Korvane.dat" "$source_dir/korvane/languages/englisch.lng" "$run/"
    cp "$source_dir/demo-korvane/Demo2075.cfg" "$source_dir/demo-korvane/ASYNEU.KOM" "$run/Daten/"
    build_date=$(grep -aoE '(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] [0-9]{4}' \
        "$program" | head -n 1)
    {
        printf '[System]\r\nKorvane.dat=%s\r\nKorvane.ini=%s\r\n' "$run/Korvane.dat" "$run/Korvane.ini"
        for key in LstDir TxtDir KomDir ParDir CnfDir CfgDir IwkDir SystemDir; do
            printf 'Selvik.%s=%s\r\n' "$key" "$run/Daten/"
        done
        printf 'SprachDll=%s\r\nUmrichter=2075\r\nComPort=%s\r\n' "$run/englisch.lng" "$port"
        printf 'Cnf-Datei=%s\r\n' "$run/Daten/Demo2075.cfg"
        printf '\r\n[SpezialInfo]\r\nProgramDate=%s\r\n' "$build_date"
    } >"$run/Korvane.ini"
}
