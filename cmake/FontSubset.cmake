# The two DejaVu faces cut down to the characters the game shows (web/FontCharacters.txt), for
# the web build's download. Outlines, advances and kerning of the kept characters stay as they
# are, so text measures as the whole font's does; hinting goes (stb_truetype does not use it).
set(QV_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(QV_FONT_CHARACTERS ${CMAKE_CURRENT_LIST_DIR}/../web/FontCharacters.txt)
find_program(QV_PYFTSUBSET pyftsubset REQUIRED)

# Adds the target `name` that writes DejaVuSans.ttf and DejaVuSans-Bold.ttf into out_dir.
function(qv_subset_fonts name out_dir)
  set(outputs)
  foreach(face DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT ${out_dir}/${face}.ttf
      COMMAND ${QV_PYFTSUBSET} ${QV_FONT_DIR}/${face}.ttf --unicodes-file=${QV_FONT_CHARACTERS}
              --layout-features=* --legacy-kern --no-hinting --drop-tables+=MATH,FFTM
              --output-file=${out_dir}/${face}.ttf
      DEPENDS ${QV_FONT_DIR}/${face}.ttf ${QV_FONT_CHARACTERS}
      VERBATIM)
    list(APPEND outputs ${out_dir}/${face}.ttf)
  endforeach()
  add_custom_target(${name} DEPENDS ${outputs})
endfunction()
