# Installs kelvo's zsh completion, at install time: zsh looks in vendor-completions for what the
# system's packages bring (the Debian package installs to /usr), and in site-functions for local
# additions (/usr/local and the like). cmake --install --prefix and CPack choose the prefix only
# now.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(directory vendor-completions)
else()
  set(directory site-functions)
endif()
set(destination "${CMAKE_INSTALL_PREFIX}/${kelvo_data_directory}/zsh/${directory}")
file(INSTALL "${kelvo_zsh_completion}" DESTINATION "${destination}")

# A prefix of one's own, such as ~/.local, is not on zsh's default fpath: say what to add.
find_program(zsh zsh)
if(zsh)
  execute_process(COMMAND "${zsh}" -fc "print -rl -- \$fpath" OUTPUT_VARIABLE fpath)
  string(FIND "\n${fpath}" "\n${destination}\n" position)
  if(position EQUAL -1)
    message(STATUS "zsh completion for kelvo: add  fpath=(${destination} \$fpath)  to "
      "~/.zshrc, before compinit")
  endif()
endif()
