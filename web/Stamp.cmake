# Copies the page files next to the build and writes the service worker with a cache name made
# from the bytes it will serve.
set(stamp "")
foreach(f ${FILES})
  configure_file(${SRC}/${f} ${OUT}/${f} COPYONLY)
endforeach()
# Home screens want PNG icons beside the drawn one.
foreach(px 192 512)
  execute_process(COMMAND convert -background none -density 300 ${SRC}/icon.svg -resize ${px}x${px}
                          -depth 8 ${OUT}/icon-${px}.png RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ImageMagick's convert could not draw icon-${px}.png")
  endif()
endforeach()
foreach(f ${FILES} icon-192.png icon-512.png quorvel.js quorvel.wasm quorvel.data)
  file(MD5 ${OUT}/${f} sum)
  string(APPEND stamp ${sum})
endforeach()
string(MD5 version "${stamp}")
string(SUBSTRING ${version} 0 12 version)
file(READ ${SRC}/sw.js worker)
string(REPLACE "@QV_BUILD@" ${version} worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
