# Debian's hardening flags (those dpkg-buildflags gives a package) in every build that runs the
# programs as they ship, the test build too, so the tests try what users get. The sanitizer and
# fuzz builds check memory their own way and leave them out.
option(KELVO_HARDENING "Build with stack protection, FORTIFY and read-only relocations" ON)
if(KELVO_HARDENING AND NOT KELVO_SANITIZE AND NOT KELVO_FUZZ)
  # -U first: a compiler that defines FORTIFY itself (another level) would warn of the redefinition.
  # FORTIFY works through the optimiser; an unoptimised build would only warn that it cannot.
  add_compile_options(-fstack-protector-strong
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro,-z,now)
endif()
