function(sorvanta_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
    if(SORVANTA_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()
