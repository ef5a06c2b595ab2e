; KEYTSR.COM: plays a compiled key script to the program that runs next, the way the headless
; player does, and writes snapshots of the screen to a file. For running document images in
; DOSBox and comparing them with the player.
;
;   KEYTSR script-file snapshot-file
;
; The first run stays resident; later runs hand the new script to the resident copy. The script
; applies to the next program that asks the BIOS for the video mode (the viewer does that first).
;
; Compiled script items: 'K' char scan | 'T' count (char scan)* | 'D' | 'W' ticks (dword).
; Snapshot records: state ('D' dump, 'W' waiting, 'E' ended), exit code, cursor row, cursor
; column, then the 4000 bytes of page 0.
;
; Keys are given as the player gives them: a key item is typed when the program waits for input
; (INT 16h function 00h on an empty buffer, or a second empty poll with function 01h without a
; read in between); groups typed ahead follow the item before them at once. The clock (INT 1Ah
; function 00h) reads 0, 1, 2...; a wait lets the clock jump while the program waits without
; reading it. When the script is used up and the program waits again, the final snapshot is
; taken and the program is ended.

        cpu 8086
        org 100h

        jmp Install

KeyCapacity     equ 15
ScriptCapacity  equ 8192

Old10           dd 0
Old16           dd 0
Old1A           dd 0
Old21           dd 0
Armed           db 0            ; a script is loaded
Started         db 0            ; its program has started
ViewerPsp       dw 0
Next            dw 0            ; the next script item
ScriptEnd       dw 0
KeyCount        db 0
KeyHead         db 0            ; the oldest key
Keys            times KeyCapacity dw 0
EmptyPolls      db 0
Now             dd 0
WaitActive      db 0
WaitUntil       dd 0
ClockRead       db 0
Record          db 0, 0, 0, 0
SnapshotName    times 80 db 0

; ---------------------------------------------------------------------------------------------
Int10:
        cmp ah, 0Fh
        jne .chain
        cmp byte [cs:Armed], 0
        je .chain
        cmp byte [cs:Started], 0
        jne .chain
        push ax
        push bx
        push ds
        push cs
        pop ds
        mov byte [Started], 1
        mov ah, 51h
        call Dos
        mov [ViewerPsp], bx
        call TypeAhead                  ; the groups at the start go in before the program runs
        pop ds
        pop bx
        pop ax
.chain:
        jmp far [cs:Old10]

Int1A:
        cmp ah, 0
        jne .chain
        cmp byte [cs:Started], 0
        je .chain
        mov byte [cs:ClockRead], 1
        mov dx, [cs:Now]
        mov cx, [cs:Now + 2]
        add word [cs:Now], 1
        adc word [cs:Now + 2], 0
        xor al, al
        iret
.chain:
        jmp far [cs:Old1A]

Int21:
        cmp ah, 4Ch
        jne .chain
        cmp byte [cs:Started], 0
        je .chain
        push ax
        push bx
        mov ah, 51h
        call Dos
        cmp bx, [cs:ViewerPsp]
        pop bx
        pop ax
        jne .chain
        push ds
        push cs
        pop ds
        mov byte [Armed], 0
        mov byte [Started], 0
        mov byte [Record], 'E'
        mov [Record + 1], al
        call Snapshot
        pop ds
.chain:
        jmp far [cs:Old21]

Int16:
        cmp ax, 0D5A5h                  ; installation check
        je .here
        cmp byte [cs:Started], 0
        je .chain
        cmp ah, 0
        je .read
        cmp ah, 1
        je .status
.chain:
        jmp far [cs:Old16]
.here:
        mov ax, 5A5Dh
        push cs
        pop es
        iret
.read:
        sti
        push ds
        push cs
        pop ds
        mov byte [EmptyPolls], 0
.take:
        call TakeKey
        jnc .got
        xor al, al                      ; a read
        call OnKeyboardWait
        jmp .take
.got:
        pop ds
        iret
.status:
        sti
        push ds
        push bp
        push cs
        pop ds
        call PeekKey
        jnc .waiting
        cmp byte [EmptyPolls], 2
        jae .poll
        inc byte [EmptyPolls]
        cmp byte [EmptyPolls], 2
        jb .empty
.poll:
        mov al, 1                       ; a poll
        call OnKeyboardWait
        call PeekKey
        jnc .waiting
.empty:
        mov bp, sp
        or word [bp + 8], 40h           ; ZF in the caller's flags: no key
        pop bp
        pop ds
        iret
.waiting:
        mov bp, sp
        and word [bp + 8], 0FFBFh
        pop bp
        pop ds
        iret

; CF clear and ax = the oldest key, removed; CF set when there is none.
TakeKey:
        call PeekKey
        jc .none
        dec byte [KeyCount]
        inc byte [KeyHead]
        cmp byte [KeyHead], KeyCapacity
        jb .taken
        mov byte [KeyHead], 0
.taken:
        clc
.none:
        ret

PeekKey:
        cmp byte [KeyCount], 0
        stc
        je .done
        push bx
        mov bl, [KeyHead]
        xor bh, bh
        shl bx, 1
        mov ax, [Keys + bx]
        pop bx
        clc
.done:
        ret

; Types the key in ax (character in al, scan code in ah); a full buffer loses it.
TypeKey:
        cmp byte [KeyCount], KeyCapacity
        jae .done
        push bx
        mov bl, [KeyHead]
        add bl, [KeyCount]
        cmp bl, KeyCapacity
        jb .slot
        sub bl, KeyCapacity
.slot:
        xor bh, bh
        shl bx, 1
        mov [Keys + bx], ax
        inc byte [KeyCount]
        pop bx
.done:
        ret

; Types the groups typed ahead that come next. CF set when there was one.
TypeAhead:
        push si
        push cx
        clc
        pushf
.group:
        mov si, [Next]
        cmp si, [ScriptEnd]
        jae .done
        cmp byte [si], 'T'
        jne .done
        popf
        stc
        pushf
        inc si
        call TypeGroup
        jmp .group
.done:
        popf
        pop cx
        pop si
        ret

; si at the count of a group: types it and moves Next past it.
TypeGroup:
        lodsb
        mov cl, al
        xor ch, ch
        jcxz .done
.key:
        lodsw
        call TypeKey
        loop .key
.done:
        mov [Next], si
        ret

; The program waits for input (al = 0 a read, 1 a poll): takes script items as the player does.
OnKeyboardWait:
        push ax
        push bx
        push cx
        push dx
        push si
        mov bl, 1                       ; idle: a read, or a poll without a clock reading
        or al, al
        jz .idle
        cmp byte [ClockRead], 0
        je .idle
        xor bl, bl
.idle:
        mov byte [ClockRead], 0
.item:
        cmp byte [WaitActive], 0
        je .next
        mov ax, [Now]
        mov dx, [Now + 2]
        cmp dx, [WaitUntil + 2]
        jb .early
        ja .over
        cmp ax, [WaitUntil]
        jae .over
.early:
        or bl, bl
        jz .return
        mov ax, [WaitUntil]
        mov dx, [WaitUntil + 2]
        mov [Now], ax
        mov [Now + 2], dx
.over:
        mov byte [WaitActive], 0
.next:
        mov si, [Next]
        cmp si, [ScriptEnd]
        jae .usedUp
        lodsb
        cmp al, 'D'
        je .dump
        cmp al, 'W'
        je .wait
        cmp al, 'K'
        je .key
        ; 'T'
        call TypeGroup
        jmp .typed
.key:
        lodsw
        call TypeKey
        mov [Next], si
.typed:
        call TypeAhead
.return:
        pop si
        pop dx
        pop cx
        pop bx
        pop ax
        ret
.dump:
        mov [Next], si
        mov byte [Record], 'D'
        call Snapshot
        call TypeAhead
        jc .return
        jmp .item
.wait:
        lodsw
        mov cx, ax
        lodsw
        mov [Next], si
        add cx, [Now]
        adc ax, [Now + 2]
        mov [WaitUntil], cx
        mov [WaitUntil + 2], ax
        mov byte [WaitActive], 1
        jmp .item
.usedUp:
        mov byte [Record], 'W'
        mov byte [Record + 1], 0
        call Snapshot
        mov byte [Armed], 0
        mov byte [Started], 0
        mov ax, 4C00h                   ; ends the program; the batch file goes on
        call Dos

; Appends a record with the screen and the cursor to the snapshot file.
Snapshot:
        push ax
        push bx
        push cx
        push dx
        push es
        xor ax, ax
        mov es, ax
        mov ax, [es:0450h]              ; the cursor of page 0: column, row
        mov [Record + 2], ah
        mov [Record + 3], al
        mov dx, 0B800h
        cmp byte [es:0449h], 7
        jne .open
        mov dx, 0B000h
.open:
        push dx
        mov dx, SnapshotName
        mov ax, 3D01h
        call Dos
        jnc .opened
        mov ah, 3Ch
        xor cx, cx
        call Dos
        jc .failed
.opened:
        mov bx, ax
        mov ax, 4202h
        xor cx, cx
        xor dx, dx
        call Dos
        mov ah, 40h
        mov cx, 4
        mov dx, Record
        call Dos
        pop dx
        push ds
        mov ds, dx
        xor dx, dx
        mov cx, 4000
        mov ah, 40h
        call Dos
        pop ds
        mov ah, 3Eh
        call Dos
        push ax
.failed:
        pop ax
        pop es
        pop dx
        pop cx
        pop bx
        pop ax
        ret

Dos:
        pushf
        call far [cs:Old21]
        ret

ScriptBuffer:
ResidentEnd     equ ScriptBuffer + ScriptCapacity

; ---------------------------------------------------------------------------------------------
; The transient part: finds or installs the resident copy and hands it the script.
Install:
        mov ax, 0D5A5h
        int 16h
        cmp ax, 5A5Dh
        je .resident
        push cs
        pop es
.resident:
        mov si, 81h                     ; the command tail: two names
        call NextName
        mov dx, si
        call EndName
        push si
        mov ax, 3D00h
        int 21h
        jc Fail
        mov bx, ax
        push ds
        push es
        pop ds
        mov dx, ScriptBuffer
        mov cx, ScriptCapacity
        mov ah, 3Fh
        int 21h
        pop ds
        jc Fail
        add ax, ScriptBuffer
        mov [es:ScriptEnd], ax
        mov ah, 3Eh
        int 21h
        pop si
        inc si
        call NextName
        mov di, SnapshotName
.copy:
        lodsb
        cmp al, ' '
        jbe .copied
        stosb
        jmp .copy
.copied:
        xor al, al
        stosb
        mov word [es:Next], ScriptBuffer
        xor ax, ax
        mov [es:KeyCount], al
        mov [es:KeyHead], al
        mov [es:EmptyPolls], al
        mov [es:WaitActive], al
        mov [es:ClockRead], al
        mov [es:Started], al
        mov [es:Now], ax
        mov [es:Now + 2], ax
        mov byte [es:Armed], 1
        mov ax, es
        mov bx, cs
        cmp ax, bx
        je .stay
        mov ax, 4C00h
        int 21h
.stay:
        mov ax, 3510h
        int 21h
        mov [Old10], bx
        mov [Old10 + 2], es
        mov ax, 3516h
        int 21h
        mov [Old16], bx
        mov [Old16 + 2], es
        mov ax, 351Ah
        int 21h
        mov [Old1A], bx
        mov [Old1A + 2], es
        mov ax, 3521h
        int 21h
        mov [Old21], bx
        mov [Old21 + 2], es
        mov ax, 2510h
        mov dx, Int10
        int 21h
        mov ax, 2516h
        mov dx, Int16
        int 21h
        mov ax, 251Ah
        mov dx, Int1A
        int 21h
        mov ax, 2521h
        mov dx, Int21
        int 21h
        mov dx, (ResidentEnd - $$ + 100h + 15) / 16
        mov ax, 3100h
        int 21h

Fail:
        mov dx, FailMessage
        mov ah, 09h
        int 21h
        mov ax, 4C01h
        int 21h

; si := the first non-blank byte at or after si.
NextName:
        cmp byte [si], ' '
        jne .done
        inc si
        jmp NextName
.done:
        ret

; Zero-terminates the name at si in place; si is left on the terminator.
EndName:
        cmp byte [si], ' '
        jbe .done
        inc si
        jmp EndName
.done:
        mov byte [si], 0
        ret

FailMessage     db "KEYTSR: cannot read the script", 13, 10, "$"
