; Automatic scrolling: one LineDown or LineUp at every multiple of the period in the BIOS tick
; count, until a key other than Ins, Del and Space stops it.

AutoScrollDown:
        mov al, 0
        jmp AutoScroll
AutoScrollUp:
        mov al, 1
AutoScroll:
        mov [ScrollDirection], al
        mov word [StepMask], 0FFF8h     ; a period of 8 ticks
.keys:
        mov word [RestartPeriod], 0
        mov ah, 01h
        int 16h
        jz .wait
        cmp ah, ScanInsert
        je .faster
        cmp ah, ScanDelete
        je .slower
        cmp al, ' '
        jne .stop
        call RemoveKey
.pause:
        mov ah, 01h
        int 16h
        jz .pause
        cmp al, ' '
        jne .stop
        call RemoveKey
        jmp .wait
.faster:
        call RemoveKey
        sar word [StepMask], 1          ; halves the period; 1 tick stays 1
        jmp .keys
.slower:
        call RemoveKey
        cmp word [StepMask], 0FF00h
        je .keys                        ; 256 ticks is the longest
        shl word [StepMask], 1
        jmp .keys
.stop:
        mov byte [AutoScrollRequest], 0
        jmp StatusUpdate
.wait:
        call ReadTicks
        mov bx, cx
        mov di, dx
.tick:
        call ReadTicks
        cmp cx, bx
        jne .step
        cmp dx, di
        je .tick
.step:
        cmp byte [ScrollDirection], 0
        jne .up
        call LineDown
        cmp byte [AutoScrollRequest], ScrollDownRequest
        jbe .keys
        jmp StatusUpdate
.up:
        cmp word [TopLine], 0
        jle .handBack
        call LineUp
        mov al, [AutoScrollRequest]
        inc ax
        cmp al, 1
        jbe .keys
.handBack:
        jmp StatusUpdate

; cx = the high word of the tick count, dx = its low word under the step mask.
ReadTicks:
        xor ah, ah
        int 1Ah
        and dx, [StepMask]
        ret

RemoveKey:
        xor ah, ah
        int 16h
        ret

StepMask:
        dw 0FFF8h
